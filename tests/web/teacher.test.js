// The teacher's view: a passage typed into the editor with three planted mistakes shows the
// checker's three findings at their lines; put right, "Try it" runs it in the page as the
// headless display runs the same file, and comes back to the editor; "Save" gives the bytes
// that --convert writes.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { settings, open, start, drive, headless, run } = require("./harness");
const { scratch, downloadsTo, downloaded, zorvinRun } = require("./teacher-harness");

// The same edits of a sample passage (in reading order), each at its own line: a text line
// too wide for the pane, a dictionary word without its number, a feedback line too wide for
// its message box.
const MISTAKES = [
  ["בתחילת השנה החליטה כיתה ד' להקים", "בתחילת השנה החדשה החליטה כיתה ד' להקים"],
  ["{1ערוגות}", "{ערוגות}"],
  ["!גג לא נותן לצמחים מים.", "!גג לא נותן לצמחים מים, ולכן הוא לא יעזור להם."],
];

// Puts text into the editor and types its last character, as the teacher's last key.
async function typeInto(page, text) {
  await page.$eval("#editor", (e, t) => { e.value = t; }, text.slice(0, -1));
  await page.focus("#editor");
  await page.keyboard.press("End");
  await page.evaluate(() => {
    const e = document.getElementById("editor");
    e.setSelectionRange(e.value.length, e.value.length);
  });
  await page.keyboard.sendCharacter(text.slice(-1));
}

// The findings shown once the check after the last key has run: [{line, text}].
async function findings(page, verdict) {
  await page.waitForFunction(
    (v) => document.getElementById("editor-verdict").textContent.includes(v),
    { timeout: 10000 },
    verdict,
  );
  return page.$$eval("#findings li", (items) =>
    items.map((i) => ({ line: Number(i.dataset.line), text: i.textContent })),
  );
}

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const dir = scratch();
  try {
    const sample = path.join(content, "passages", "GINA.TXT");
    const converted = zorvinRun(zorvin, content, ["--convert", sample, "-"]);
    assert.equal(converted.code, 0, converted.err);
    const right = converted.out.toString("utf8");
    let wrong = right;
    for (const [from, to] of MISTAKES) {
      assert.ok(wrong.includes(from));
      wrong = wrong.replace(from, to);
    }
    const planted = path.join(dir, "GINA.TXT");
    fs.writeFileSync(planted, wrong);
    fs.copyFileSync(path.join(content, "passages", "GINA.MIL"), path.join(dir, "GINA.MIL"));
    const expected = zorvinRun(zorvin, content, ["--check", planted]);

    const page = await open(browser, "file://" + file + "?test");
    const downloads = path.join(dir, "downloads");
    fs.mkdirSync(downloads);
    await downloadsTo(page, downloads);
    await page.click("#open-teacher");
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#editor-open")]);
    await chooser.accept([path.join(content, "passages", "GINA.MIL")]);
    await page.waitForFunction(() => document.getElementById("editor-dictionary").textContent !== "");
    await page.$eval("#editor-name", (e) => { e.value = ""; });
    await page.type("#editor-name", "GINA.TXT");
    await typeInto(page, wrong);
    const shown = await findings(page, "3 things look wrong");
    // The checker's own words at the checker's own lines.
    const native = expected.out
      .toString()
      .split("\n")
      .filter((l) => l.startsWith(planted + ":") && / warning: /.test(l))
      .map((l) => /^[^:]*:(\d+): warning: (.*)$/.exec(l))
      .map(([, line, message]) => ({ line: Number(line), text: `line ${line}: warning: ${message}` }));
    assert.equal(native.length, 3, expected.out.toString());
    assert.deepEqual(shown, native);
    assert.deepEqual([...new Set(shown.map((f) => f.line))], [3, 6, 33]);
    // Marked beside the editor at those lines.
    const marks = () =>
      page.$$eval("#gutter span.warning, #gutter span.error", (rows) =>
        rows.map((e) => parseInt(e.textContent.replace(/\D+/, ""), 10)),
      );
    assert.deepEqual(await marks(), [3, 6, 33]);

    // A passage that cannot be used is not tried.
    await typeInto(page, wrong.replace("^^^", "^^"));
    await findings(page, "cannot be used");
    await page.click("#editor-try");
    await page.waitForFunction(() =>
      document.getElementById("editor-verdict").textContent.includes("cannot be tried"),
    );
    assert.equal(await page.evaluate(() => sessionStorage.getItem("zorvin-try")), null);

    await typeInto(page, right);
    assert.deepEqual(await findings(page, "loads and shows well"), []);
    assert.deepEqual(await marks(), []);
    const saved = await downloaded(downloads, () => page.click("#editor-save"));
    assert.equal(path.basename(saved), "GINA.TXT");
    assert.deepEqual(fs.readFileSync(saved), converted.out);

    // Tried: the passage alone with its dictionary, as headless runs that folder.
    // A gap answered, a word looked up, the exercise left and the drill ended.
    const script =
      "Space x x snap Enter snap 1 snap 2 snap 3 snap F10 snap Enter snap Esc snap Esc snap f snap " +
      "k snap Esc snap f";
    await Promise.all([page.waitForNavigation(), page.click("#editor-try")]);
    await start(page);
    const screens = await drive(page, script.replace(/ f$/, ""));
    // Its last key ends the drill, and the page goes back to the editor.
    await Promise.all([
      page.waitForNavigation(),
      page.evaluate(() => zorvinHost.type(zorvinHost.keyGroup("f"))),
    ]);
    const alone = path.join(dir, "alone");
    fs.mkdirSync(alone);
    fs.writeFileSync(path.join(alone, "GINA.TXT"), right);
    fs.copyFileSync(path.join(content, "passages", "GINA.MIL"), path.join(alone, "GINA.MIL"));
    const want = headless(zorvin, content, alone, script);
    assert.ok(want.screens.length > 0);
    assert.equal(screens, want.screens);
    // The drill's end brings the editor back with the passage, and keeps no record of a trial.
    await page.waitForFunction(() => !document.getElementById("teacher").hidden, { timeout: 10000 });
    assert.equal(await page.$eval("#editor", (e) => e.value), right);
    assert.equal(await page.$eval("#editor-name", (e) => e.value), "GINA.TXT");
    assert.deepEqual(await page.evaluate(() => zorvinRecords.all()), []);
    assert.deepEqual(page.errors, []);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
