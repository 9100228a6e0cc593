// The package inside a learning platform: packages written by zorvin --scorm are unpacked
// and served; a host page of our own plays the platform, with scorm-again's SCORM 1.2 run-time
// API as window.API (every call recorded, the pass mark taken from the manifest as a platform
// takes it), and frames the item's page at the address its manifest gives. A scripted pupil
// plays the passage; the platform must receive exactly this run's grade, status and gaps,
// committed when the exercise ends, with LMSFinish the last call of the visit and nothing
// after it. Without a platform the package's page gives the headless display's screens.
"use strict";
const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { unzipSync } = require("fflate");
const { settings, open, start, drive, headless, run } = require("./harness");

const SCORM_API = path.join(__dirname, "node_modules/scorm-again/dist/scorm12.js");

// Every passage is played with the same keys; with the drill's seed (the test clock, 0) they
// give these outcomes, the same as the headless display gives for the same keys.
const PLAY = "Space x x Enter " + "3 2 1 ".repeat(30);
const LEAVE = "k k Esc f";

// A platform that records every call, answers included, on the host page; it refuses the
// element named by refuse, as a platform does a value it cannot keep.
const HOST_PAGE = (launch, learner, refuse) => `<!DOCTYPE html>
<html><head><meta charset="utf-8"><script src="/scorm12.js"></script>
<script>
  const api = new Scorm12API({ autocommit: false, logLevel: 5 });
  api.loadFromJSON(${JSON.stringify(learner)});
  window.calls = [];
  window.API = {};
  let refused = false;
  for (const name of ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit",
                      "LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"]) {
    window.API[name] = (...args) => {
      let answer;
      if (name === "LMSSetValue" && args[0] === ${JSON.stringify(refuse || null)}) {
        refused = true;
        answer = "false";
      } else if (name === "LMSGetLastError" && refused) {
        refused = false;
        answer = "405";
      } else {
        answer = api[name](...args);
      }
      window.calls.push([name, ...args, String(answer)]);
      return answer;
    };
  }
</script></head>
<body><iframe id="sco" width="700" height="450"
  src="${launch}&test"></iframe></body></html>`;

async function serve(files) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://here");
    const file = files[decodeURIComponent(url.pathname)];
    if (file === undefined) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": file.type });
    res.end(typeof file.body === "function" ? file.body(url.searchParams) : file.body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { base: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// The calls that carry data, without the error look-ups after each.
const dataCalls = (calls) =>
  calls.filter(([name]) => !["LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"].includes(name));

function interaction(n, id, response, result, latency) {
  const at = `cmi.interactions.${n}.`;
  const calls = [
    ["LMSSetValue", at + "id", id, "true"],
    ["LMSSetValue", at + "type", "choice", "true"],
  ];
  if (response !== null) {
    calls.push(["LMSSetValue", at + "student_response", response, "true"]);
  }
  calls.push(["LMSSetValue", at + "correct_responses.0.pattern", "1", "true"]);
  calls.push(["LMSSetValue", at + "result", result, "true"]);
  if (latency !== null) {
    calls.push(["LMSSetValue", at + "latency", latency, "true"]);
  }
  return calls;
}

// A package written by the native program, unpacked: {name: bytes}.
function writePackage(zorvin, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-scorm-"));
  try {
    const zip = path.join(dir, "package.zip");
    const result = childProcess.spawnSync(zorvin, ["--scorm", ...args.slice(0, 1), zip, ...args.slice(1)], {
      stdio: ["ignore", "ignore", "pipe"],
      timeout: 60000,
    });
    assert.equal(result.status, 0, `zorvin --scorm ${args.join(" ")}: ${result.stderr}`);
    return unzipSync(fs.readFileSync(zip));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// What a platform reads in the manifest for the item of a passage: where to launch it, and
// its pass mark.
function itemOf(manifest, passage) {
  const xml = Buffer.from(manifest).toString("utf8");
  const resource = [...xml.matchAll(/<resource identifier="([^"]+)"[^>]* href="([^"]+)"/g)].find(
    (m) => m[2].endsWith("?passage=" + passage),
  );
  assert.ok(resource, `the manifest has an item for ${passage}`);
  const item = new RegExp(`identifierref="${resource[1]}">([\\s\\S]*?)</item>`).exec(xml)[1];
  const mastery = /<adlcp:masteryscore>(\d+)</.exec(item);
  return { launch: resource[2], mastery: mastery ? mastery[1] : "" };
}

const opening = (learner) => [
  ["LMSInitialize", "", "true"],
  ["LMSGetValue", "cmi.core.student_name", learner.core.student_name, ],
  ["LMSGetValue", "cmi.student_data.mastery_score", learner.student_data.mastery_score],
  ["LMSGetValue", "cmi.interactions._count", "0"],
];

const ZERO = "0000:00:00.00";
const CASES = [
  {
    name: "a pass mark reached exactly, left by Esc at the menu",
    passage: "GINA.TXT",
    // One passage in its package, the teacher's pass mark 50.
    package: ["passages/GINA.TXT", "--mastery=50", "--title=Garden"],
    learner: { core: { student_name: "Levi, Noa", student_id: "7" } },
    leave: "esc",
    sent: [
      ["LMSSetValue", "cmi.core.score.raw", "50", "true"],
      ["LMSSetValue", "cmi.core.score.min", "0", "true"],
      ["LMSSetValue", "cmi.core.score.max", "100", "true"],
      ["LMSSetValue", "cmi.core.lesson_status", "passed", "true"],
      ["LMSSetValue", "cmi.core.session_time", ZERO, "true"],
      ...interaction(0, "GINA-gap-1", "3,2", "wrong", ZERO),
      ...interaction(1, "GINA-gap-2", "2,1", "0.5", ZERO),
      ...interaction(2, "GINA-gap-3", "1", "correct", ZERO),
      ...interaction(3, "GINA-gap-4", "3,1", "0.5", ZERO),
      ["LMSCommit", "", "true"],
    ],
  },
  {
    name: "a second passage with no pass mark, left by closing the page",
    passage: "YAMHAMEL.TXT",
    // The folder's three passages in one package, one item each, no pass mark.
    package: ["passages"],
    learner: { core: { student_name: "כהן, דנה", student_id: "8" } },
    leave: "close",
    refuse: "cmi.core.session_time",
    sent: [
      ["LMSSetValue", "cmi.core.score.raw", "40", "true"],
      ["LMSSetValue", "cmi.core.score.min", "0", "true"],
      ["LMSSetValue", "cmi.core.score.max", "100", "true"],
      ["LMSSetValue", "cmi.core.lesson_status", "completed", "true"],
      ["LMSSetValue", "cmi.core.session_time", ZERO, "false"],
      ...interaction(0, "YAMHAMEL-gap-1", "3,2", "wrong", ZERO),
      ...interaction(1, "YAMHAMEL-gap-2", "2,1", "0.5", ZERO),
      ...interaction(2, "YAMHAMEL-gap-3", "1", "correct", ZERO),
      ...interaction(3, "YAMHAMEL-gap-4", "3,1", "0.5", ZERO),
      ...interaction(4, "YAMHAMEL-gap-5", "3,2", "wrong", ZERO),
      ["LMSCommit", "", "true"],
    ],
  },
];

async function sco(host) {
  await host.waitForFunction(() => {
    const frame = document.getElementById("sco");
    return frame.contentWindow.zorvinHost && frame.contentWindow.zorvinHost.filesKnown;
  });
  return host.frames().find((f) => f.url().includes("/zorvin.html?"));
}

// The package's page without a platform: the screens of the headless display for the same
// keys on the same passage, and nothing sent anywhere.
async function withoutPlatform(browser, zorvin, content, unpacked) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-scorm-page-"));
  try {
    const page = path.join(dir, "zorvin.html");
    fs.writeFileSync(page, unpacked["zorvin.html"]);
    const passages = path.join(dir, "passages");
    fs.mkdirSync(passages);
    for (const name of ["GINA.TXT", "GINA.MIL"]) {
      fs.copyFileSync(path.join(content, "passages", name), path.join(passages, name));
    }
    const script = "snap Space x x Enter snap " + "3 snap 2 snap 1 snap ".repeat(8) + "k snap Esc snap f snap";
    const tab = await open(browser, "file://" + page + "?test");
    await start(tab);
    const screens = await drive(tab, script);
    const expected = headless(zorvin, content, passages, script).screens;
    assert.ok(expected.length > 0, "the headless run wrote no screen");
    assert.equal(screens, expected, "the package's page alone");
    assert.deepEqual(await tab.evaluate(() => [zorvinLms.active, zorvinHost.records.length]), [false, 1]);
    assert.deepEqual(tab.errors, []);
    await tab.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

run(async (browser) => {
  const { zorvin, content } = settings();
  const files = { "/scorm12.js": { type: "text/javascript", body: fs.readFileSync(SCORM_API) } };
  for (const [n, c] of CASES.entries()) {
    const unpacked = writePackage(zorvin, c.package.map((a) => (a.startsWith("--") ? a : path.join(content, a))));
    assert.deepEqual(Object.keys(unpacked), ["imsmanifest.xml", "zorvin.html"], `${c.name}: the package's files`);
    if (n === 0) {
      await withoutPlatform(browser, zorvin, content, unpacked);
    }
    for (const [name, bytes] of Object.entries(unpacked)) {
      files[`/package-${n}/${name}`] = { type: name.endsWith(".html") ? "text/html; charset=utf-8" : "text/xml", body: bytes };
    }
    const item = itemOf(unpacked["imsmanifest.xml"], c.passage);
    c.learner.student_data = { mastery_score: item.mastery };
    files[`/host-${n}.html`] = {
      type: "text/html; charset=utf-8",
      body: HOST_PAGE(`/package-${n}/${item.launch}`, c.learner, c.refuse),
    };
  }
  const server = await serve(files);
  try {
    for (const [n, c] of CASES.entries()) {
      const host = await browser.newPage();
      const errors = [];
      host.on("pageerror", (e) => errors.push(e.message));
      await host.goto(`${server.base}/host-${n}.html`, { waitUntil: "load" });
      let frame = await sco(host);

      // The pupil's name from the platform is on the start screen, not to be typed over.
      const pupil = await frame.evaluate(() => {
        const field = document.getElementById("pupil");
        return [field.value, field.readOnly];
      });
      assert.deepEqual(pupil, [c.learner.core.student_name, true], `${c.name}: the pupil's name`);
      // Inside the platform the item's passage is the one: no other passages, no teacher's view.
      const tools = await frame.evaluate(() =>
        ["load-files", "load-folder", "open-teacher"].map((id) => document.getElementById(id).hidden),
      );
      assert.deepEqual(tools, [true, true, true], `${c.name}: the start screen's tools`);
      const status = await frame.evaluate(() => document.getElementById("status").textContent);
      assert.match(status, /1 built-in passage/, `${c.name}: the package's page runs its one passage`);

      // Time spans as the data model writes them: hours of four digits, hundredths rounded.
      const spans = await frame.evaluate(() =>
        [0, 4, 5, 999, 61010, 3599995, 36000000, 9999 * 3600000 + 3599990, 1e13, -5].map(zorvinLms.timespan),
      );
      assert.deepEqual(spans, [
        "0000:00:00.00", "0000:00:00.00", "0000:00:00.01", "0000:00:01.00", "0000:01:01.01",
        "0001:00:00.00", "0010:00:00.00", "9999:59:59.99", "9999:59:59.99", "0000:00:00.00",
      ]);

      await frame.evaluate(() => document.getElementById("start").click());
      await frame.waitForFunction(() => zorvinHost.module !== null && zorvinHost.started);
      await drive(frame, PLAY);
      const atEnd = await host.evaluate(() => window.calls.slice());
      assert.deepEqual(
        dataCalls(atEnd),
        [...opening(c.learner), ...c.sent],
        `${c.name}: the platform was sent other values when the exercise ended`,
      );
      // What the platform refused is kept with the exercise's record, and shown to nobody.
      const kept = await frame.evaluate(() => zorvinHost.records.map((r) => r.errors));
      const refusals = c.refuse ? [[{ call: "LMSSetValue", args: [c.refuse, ZERO], code: "405", text: "Incorrect Data Type" }]] : [[]];
      assert.deepEqual(kept, refusals, `${c.name}: the errors kept`);
      // The browser's record of the exercise carries the pupil and what the platform refused.
      // (The browser keeps the records of both runs: they share the host's origin.)
      const stored = (await frame.evaluate(() => zorvinRecords.all())).map((line) => JSON.parse(line));
      const last = stored[stored.length - 1];
      assert.equal(last.file, "/passages/" + c.passage, `${c.name}: the browser's last record`);
      assert.equal(last.pupil, c.learner.core.student_name);
      assert.deepEqual(
        last.platformErrors,
        c.refuse ? [{ call: "LMSSetValue", args: [c.refuse, ZERO], code: "405" }] : undefined,
        `${c.name}: the errors in the browser's record`,
      );
      assert.equal(
        atEnd.filter(([n, code]) => n === "LMSGetLastError" && code !== "0").length,
        refusals[0].length,
        `${c.name}: the platform's answers: ${JSON.stringify(atEnd)}`,
      );
      // The exercise is committed before its board waits for the pupil.
      assert.equal(await frame.evaluate(() => zorvinHost.endedWith), null);

      if (c.leave === "esc") {
        await drive(frame, LEAVE);
        assert.equal((await frame.evaluate(() => zorvinHost.endedWith)).code, 0);
        // A key on the ended screen starts the page again: the closed attempt stays closed.
        await frame.evaluate(() => dispatchEvent(new KeyboardEvent("keydown", { key: "x" })));
        await host.waitForFunction(() => !document.getElementById("sco").contentWindow.zorvinHost?.endedWith);
        frame = await sco(host);
        assert.equal(await frame.evaluate(() => zorvinLms.active), false);
      } else {
        await host.evaluate(() => {
          document.getElementById("sco").src = "about:blank";
        });
        await host.waitForFunction(() => window.calls.some(([n]) => n === "LMSFinish"));
      }
      const calls = await host.evaluate(() => window.calls.slice());
      const finish = calls.findIndex(([n]) => n === "LMSFinish");
      assert.deepEqual(calls[finish], ["LMSFinish", "", "true"], `${c.name}: LMSFinish`);
      assert.equal(finish, calls.length - 1, `${c.name}: calls after LMSFinish: ${JSON.stringify(calls.slice(finish))}`);
      assert.deepEqual(dataCalls(calls.slice(atEnd.length, finish)), [], `${c.name}: nothing between`);
      assert.deepEqual(errors, []);
      await host.close();
    }
  } finally {
    server.close();
  }
});
