// Files that the drill cannot use never reach it unannounced. The page's checker gives the
// native program's findings on the same bytes, line for line; files chosen with the buttons
// that are malformed, binary, empty, too large or not passages at all are listed on the start
// screen with the checker's first reason (their names as text, never as markup), the list
// stays over a reload, and the good passage among them runs as it does headless. A choice with
// no usable passage keeps the files loaded before.
"use strict";
const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { settings, serve, open, start, drive, headless, run } = require("./harness");

const SCRIPT = "Space x x snap Enter snap 1 snap F10 snap Esc snap";
const MAX_BYTES = 1 << 20;

// Bytes of every value, as a picture or a program would hold them.
const binary = Buffer.from(Array.from({ length: 2048 }, (_, i) => (i * 37 + 11) % 256));

// A character on every cell that the screen cannot show: a finding for each (the page keeps
// the first ones), some 300,000 in all.
const flood = Buffer.from("a title\n" + ("\u4e2d".repeat(70) + "\n").repeat(4000));

// name: [bytes, how the page should treat it]
function fixture(content) {
  const sample = (n) => fs.readFileSync(path.join(content, "passages", n));
  return {
    "GOOD.TXT": [sample("GINA.TXT"), "runs"],
    "GOOD.MIL": [sample("GINA.MIL"), "runs"],
    "NOEND.TXT": [Buffer.from("a title\r\ntext [1]gap[] without an end mark\r\n"), "checker"],
    "NOBLOCK.TXT": [Buffer.from("a title\r\ntext [1]gap[]\r\n^^^\r\n\r\nthanks\r\n"), "checker"],
    "PICTURE.TXT": [binary, "checker"],
    "EMPTY.TXT": [Buffer.alloc(0), "checker"],
    "FLOOD.TXT": [flood, "checker"],
    "BROKEN.MIL": [binary, "checker-or-runs"],
    '<img src=x onerror="window.injected=1">.TXT': [Buffer.from("<b>bold</b>\r\n"), "checker"],
    "TURN\u202Eeman.TXT": [Buffer.from("a title\r\n"), "checker"],
    "HUGE.TXT": [Buffer.alloc(MAX_BYTES + 1, 0x41), /^too large: 1048577 bytes/],
    "notes.doc": [Buffer.from("not a passage"), /^not a passage or a dictionary/],
  };
}

// The native checker's report on one file of the folder, named from inside it as the page
// names it, and its exit code.
function nativeCheck(zorvin, folder, name) {
  const r = childProcess.spawnSync(zorvin, ["--check", name], { cwd: folder, encoding: "utf8" });
  return { report: r.stdout, usable: r.status === 0 };
}

// The page's findings written back as the checker's report lines.
function asReport(result) {
  const lines = result.findings.map(
    (f) =>
      result.name +
      (f.line > 0 ? ":" + f.line : "") +
      (f.column > 0 ? ":" + f.column : "") +
      ": " +
      f.kind +
      ": " +
      f.message,
  );
  return lines.concat(result.name + ": " + result.verdict).join("\n") + "\n";
}

function firstReason(report) {
  const m = /^[^\n]*?(?::(\d+))?(?::\d+)?: error: ([^\n]*)$/m.exec(report);
  assert.ok(m, "the native checker names no error in:\n" + report);
  return (m[1] ? `line ${m[1]}: ` : "") + m[2];
}

async function statusLines(page) {
  await page.waitForFunction(() => window.zorvinHost.filesKnown);
  return page.$$eval("#status div", (lines) => lines.map((e) => e.textContent));
}

async function choose(page, button, paths) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(button)]);
  await chooser.accept(paths);
}

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-refused-"));
  const goodOnly = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-good-"));
  const badOnly = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-bad-"));
  const server = await serve(file);
  try {
    const files = fixture(content);
    for (const [name, [bytes, fate]] of Object.entries(files)) {
      fs.writeFileSync(path.join(folder, name), bytes);
      if (fate === "runs") {
        fs.writeFileSync(path.join(goodOnly, name), bytes);
      }
    }
    fs.copyFileSync(path.join(folder, "NOEND.TXT"), path.join(badOnly, "NOEND.TXT"));
    fs.copyFileSync(path.join(folder, "HUGE.TXT"), path.join(badOnly, "HUGE.TXT"));

    const page = await open(browser, server.url + "?test");
    await statusLines(page);

    // The same findings as the native checker, file by file; a passage checked after its
    // dictionary finds it, one checked alone misses it.
    const order = ["GOOD.MIL", "GOOD.TXT", "NOEND.TXT", "NOBLOCK.TXT", "PICTURE.TXT", "EMPTY.TXT", "BROKEN.MIL"];
    await page.evaluate(() => zorvinHost.module._zorvin_check_forget());
    for (const name of order) {
      const bytes = Array.from(files[name][0]);
      const result = await page.evaluate((n, b) => zorvinHost.check(n, new Uint8Array(b)), name, bytes);
      const native = nativeCheck(zorvin, folder, name);
      assert.equal(asReport(result), native.report, `the page's checker differs on ${name}`);
      assert.equal(result.usable, native.usable, name);
    }
    await page.evaluate(() => zorvinHost.module._zorvin_check_forget());
    const alone = await page.evaluate(
      (b) => zorvinHost.check("GOOD.TXT", new Uint8Array(b)),
      Array.from(files["GOOD.TXT"][0]),
    );
    assert.ok(
      alone.findings.some((f) => f.kind === "warning" && f.message.includes("GOOD.MIL")),
      "a passage checked without its dictionary is not told so",
    );

    // The mix through the button: one passage loaded, every other file listed with its reason.
    const reloaded = page.waitForNavigation({ waitUntil: "load" });
    await choose(page, "#load-files", fs.readdirSync(folder).map((n) => path.join(folder, n)));
    await reloaded;
    for (const pass of ["after the choice", "after a reload"]) {
      const lines = await statusLines(page);
      assert.equal(lines[1], "1 passage loaded from this computer", pass);
      const entries = await page.$$eval("#status .left-out", (l) => l.map((e) => e.textContent));
      const listed = new Map(entries.map((l) => [l.slice(0, l.indexOf(": ")), l.slice(l.indexOf(": ") + 2)]));
      const expected = Object.entries(files).filter(([name, [, fate]]) => {
        if (fate === "checker-or-runs") {
          return !nativeCheck(zorvin, folder, name).usable;
        }
        return fate !== "runs";
      });
      assert.ok(lines.includes(`${expected.length} files left out:`), pass + ": " + lines.join(" | "));
      // A direction control in a name is shown, not obeyed.
      const shown = (name) => name.replace("\u202E", "\\u{202E}");
      assert.deepEqual([...listed.keys()].sort(), expected.map(([name]) => shown(name)).sort(), pass);
      for (const [name, [, fate]] of expected) {
        const reason = listed.get(shown(name));
        if (fate instanceof RegExp) {
          assert.match(reason, fate, name);
        } else {
          assert.equal(reason, firstReason(nativeCheck(zorvin, folder, name).report), name);
        }
      }
      assert.equal(await page.$$eval("#status img, #status b", (e) => e.length), 0, "a name became markup");
      assert.equal(await page.evaluate(() => window.injected), undefined);
      await page.reload({ waitUntil: "load" });
    }

    // The good passage runs, as headless on a folder of it alone: the drill never saw the rest.
    await statusLines(page);
    await start(page);
    const screens = await drive(page, SCRIPT);
    const expectedRun = headless(zorvin, content, goodOnly, SCRIPT);
    assert.ok(expectedRun.screens.includes("screen "), "the headless run showed nothing");
    assert.equal(screens, expectedRun.screens, "the good passage runs otherwise than headless");

    // A folder with no usable passage: the files loaded before stay, and the page says why.
    await page.reload({ waitUntil: "load" });
    await statusLines(page);
    await choose(page, "#load-folder", [badOnly]);
    await page.waitForFunction(() =>
      document.getElementById("status").textContent.includes("None of the chosen passages can be used"),
    );
    const lines = await statusLines(page);
    assert.equal(lines[1], "1 passage loaded from this computer");
    assert.ok(lines.includes("2 files left out:"), lines.join(" | "));
    assert.ok(lines.some((l) => l.startsWith("HUGE.TXT: too large")), lines.join(" | "));
    assert.ok(
      lines.includes("NOEND.TXT: " + firstReason(nativeCheck(zorvin, badOnly, "NOEND.TXT").report)),
      lines.join(" | "),
    );
    await page.reload({ waitUntil: "load" });
    assert.equal((await statusLines(page))[1], "1 passage loaded from this computer");
    await page.evaluate(() => zorvinStore.clear());
    assert.deepEqual(page.errors, []);
  } finally {
    server.close();
    for (const dir of [folder, goodOnly, badOnly]) {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
});
