// The page keeps a record of every ended exercise in the browser and gives the pupil one
// results file: a class of pupils run in the page gives the report of the same class run
// natively with --results. Records outlive a reload and a restart of the browser, and two tabs
// adding records at once lose none.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { settings, open, start, drive, run } = require("./harness");
const { scratch, downloadsTo, downloaded, zorvinRun } = require("./teacher-harness");

const OPENING = "Space x x ";
// Each pupil: a passage gone through, one with other answers, one left early.
const CLASS = [
  ["Dana Levi", OPENING + "Enter " + "1 2 3 ".repeat(30) + "k k Esc f"],
  ["נועה", OPENING + "Down Enter " + "3 2 1 ".repeat(30) + "k k Esc f"],
  ["Yoni", OPENING + "Down Down Enter 2 1 Esc f k Esc f"],
  ["Dana Levi", OPENING + "Down Down Enter " + "2 3 1 ".repeat(30) + "k k Esc f"],
];

// The records' times are the wall clock's, and the report orders by them: each record gets the
// time of its place in the class instead, in the page's files and the native ones alike, so
// that the two reports must agree to the byte.
function retime(dir) {
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    const seen = new Map();
    const lines = fs.readFileSync(file, "utf8").split("\n").filter(Boolean).map((line) => {
      const record = JSON.parse(line);
      const k = seen.get(record.pupil) || 0;
      seen.set(record.pupil, k + 1);
      const n = CLASS.map(([pupil], i) => (pupil === record.pupil ? i : -1)).filter((i) => i >= 0)[k];
      record.time = `2026-12-22T09:0${n}:00+02:00`;
      return JSON.stringify(record);
    });
    fs.writeFileSync(file, lines.map((l) => l + "\n").join(""));
  }
}

async function records(page) {
  return page.evaluate(() => zorvinRecords.all());
}

run(async () => {
  const { page: file, zorvin, content } = settings();
  const dir = scratch();
  const profile = path.join(dir, "profile");
  const launch = () =>
    puppeteer.launch({
      executablePath: process.env.ZORVIN_CHROMIUM || "/usr/bin/chromium",
      headless: true,
      userDataDir: profile,
      args: ["--headless=new", "--mute-audio"].concat(process.getuid() === 0 ? ["--no-sandbox"] : []),
    });
  let browser = await launch();
  try {
    const url = "file://" + file + "?test&pupil=";
    const pageFiles = path.join(dir, "page");
    const nativeFiles = path.join(dir, "native");
    fs.mkdirSync(pageFiles);
    fs.mkdirSync(nativeFiles);
    let kept = 0;
    for (const [n, [pupil, script]] of CLASS.entries()) {
      const page = await open(browser, url + encodeURIComponent(pupil));
      await start(page);
      // The board of the first exercise is up: its record is kept already.
      const toBoard = script.split(" k k ")[0];
      await drive(page, toBoard);
      if (toBoard !== script) {
        assert.equal((await records(page)).length, kept + 1, `${pupil}: no record when the board shows`);
      }
      await drive(page, script.slice(toBoard.length));
      assert.equal(await page.evaluate(() => zorvinHost.endedWith && zorvinHost.endedWith.code), 0);
      kept = (await records(page)).length;
      assert.deepEqual(page.errors, []);
      await page.close();
      const keys = path.join(dir, `keys${n}`);
      fs.writeFileSync(keys, script + "\n");
      const native = zorvinRun(zorvin, content, [
        "--display=headless", `--keys=${keys}`, "--screen=/dev/null",
        // Named as the page names the pupil's download, so that both reports read the records
        // in one order (exercises ended in the same second keep the order they are read in).
        `--results=${path.join(nativeFiles, `results-${pupil}.jsonl`)}`, `--pupil=${pupil}`, path.join(content, "passages"),
      ]);
      assert.equal(native.code, 0, native.err);
    }
    assert.equal(kept, CLASS.length);

    // A reload and a restart of the browser keep them; each pupil downloads their own file.
    browser.close();
    browser = await launch();
    const pupils = [...new Set(CLASS.map(([pupil]) => pupil))];
    for (const pupil of pupils) {
      const page = await open(browser, url + encodeURIComponent(pupil));
      await page.reload({ waitUntil: "load" });
      await downloadsTo(page, pageFiles);
      const got = await downloaded(pageFiles, () => page.click("#download-results"));
      const lines = fs.readFileSync(got, "utf8").split("\n").filter(Boolean);
      assert.equal(lines.length, CLASS.filter(([p]) => p === pupil).length, `${pupil}'s file`);
      for (const line of lines) {
        const record = JSON.parse(line);
        assert.equal(record.pupil, pupil);
        assert.equal(record.machine, "web page " + path.basename(file));
      }
      await page.close();
    }
    const files = (d) => fs.readdirSync(d).sort().map((n) => path.join(d, n));
    assert.deepEqual(fs.readdirSync(pageFiles).sort(), fs.readdirSync(nativeFiles).sort());
    retime(pageFiles);
    retime(nativeFiles);
    const fromPage = zorvinRun(zorvin, content, ["--report", ...files(pageFiles)]);
    const fromNative = zorvinRun(zorvin, content, ["--report", ...files(nativeFiles)]);
    assert.equal(fromPage.code, 0, fromPage.err);
    assert.equal(fromPage.err, "");
    assert.match(fromPage.out.toString(), /Pupil נועה: 1 exercise/);
    assert.equal(fromPage.out.toString(), fromNative.out.toString());

    // The teacher's view reads the same files, and a bad line, records the reader refuses for
    // each of its reasons, a record cut off in the middle, to the report and the CSV of
    // --report, warnings and all.
    const good = fs.readFileSync(files(pageFiles)[0], "utf8").split("\n")[0];
    const record = JSON.parse(good);
    const changed = (fields) => JSON.stringify({ ...record, ...fields });
    const refused = [
      changed({ zorvin: 2 }),
      changed({ zorvin: 0 }),
      changed({ gaps: -1 }),
      changed({ grade: 5e77 }).replace("5e+77", "5e77"),
      changed({ grade: 2147483648 }),
      changed({ timeSpentMs: 9223372036854775807 }).replace(/"timeSpentMs":[^,}]*/, '"timeSpentMs":9223372036854775808'),
      changed({ pupil: 7 }),
      changed({ finished: "yes" }),
      changed({ gapOutcomes: {} }),
      changed({ gapOutcomes: [{ gap: 1, outcome: "lucky" }] }),
      changed({ gapOutcomes: [{ gap: 1, outcome: "missed", wrong: [2.5] }] }),
      changed({ pupil: "שני" }).replace('"pupil":', '"pupil":"first","pupil":'),
      changed({ grade: 101 }),
      `[${good}]`,
      `${good.slice(0, 120)}${good}`,
    ];
    fs.writeFileSync(
      path.join(pageFiles, "torn.jsonl"),
      `${good}\n{not a record\n${refused.join("\n")}\n${good.slice(0, 90)}`,
    );
    const names = fs.readdirSync(pageFiles).sort();
    const teacher = await open(browser, "file://" + file + "?test");
    await downloadsTo(teacher, dir);
    await teacher.click("#open-teacher");
    const [chooser] = await Promise.all([teacher.waitForFileChooser(), teacher.click("#report-open")]);
    await chooser.accept(names.map((n) => path.join(pageFiles, n)));
    await teacher.waitForFunction(() => document.getElementById("report").textContent !== "");
    const text = zorvinRun(zorvin, content, ["--report", ...names], "", pageFiles);
    const csv = zorvinRun(zorvin, content, ["--report", "--csv", ...names], "", pageFiles);
    assert.match(text.err, /torn\.jsonl:2: /);
    assert.equal(await teacher.$eval("#report", (e) => e.textContent), text.out.toString());
    assert.equal(await teacher.$eval("#report-warnings", (e) => e.textContent), text.err);
    const sheet = await downloaded(dir, () => teacher.click("#report-csv"));
    assert.equal(path.basename(sheet), "report.csv");
    assert.deepEqual(fs.readFileSync(sheet), csv.out);
    assert.deepEqual(teacher.errors, []);
    await teacher.close();

    // A name typed on the start screen (Enter there starts the drill) is the record's, and is
    // still there on the start screen after the drill, for the download.
    const typed = await open(browser, "file://" + file + "?test");
    await typed.type("#pupil", "רינה כהן");
    await typed.keyboard.press("Enter");
    await typed.waitForFunction(() => zorvinHost.started);
    await drive(typed, OPENING + "Enter 2 1 Esc f k Esc f");
    await Promise.all([typed.waitForNavigation(), typed.keyboard.press("Space")]);
    assert.equal(await typed.$eval("#pupil", (e) => e.value), "רינה כהן");
    await downloadsTo(typed, dir);
    const own = await downloaded(dir, () => typed.click("#download-results"));
    const ownLines = fs.readFileSync(own, "utf8").split("\n").filter(Boolean);
    assert.deepEqual(ownLines.map((l) => JSON.parse(l).pupil), ["רינה כהן"]);
    await typed.close();

    // Two tabs adding records at the same moment: every one is kept.
    const tabs = [await open(browser, url + "a"), await open(browser, url + "b")];
    const before = (await records(tabs[0])).length;
    await Promise.all(
      tabs.map((tab, t) =>
        tab.evaluate(
          (t) => Promise.all(Array.from({ length: 40 }, (_, i) => zorvinRecords.add(`{"tab":${t},"n":${i}}`))),
          t,
        ),
      ),
    );
    const after = await records(tabs[1]);
    assert.equal(after.length, before + 80);
    for (const t of [0, 1]) {
      const mine = after.filter((l) => l.startsWith(`{"tab":${t},`)).map((l) => JSON.parse(l).n);
      assert.deepEqual(mine.sort((a, b) => a - b), Array.from({ length: 40 }, (_, i) => i));
    }
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
