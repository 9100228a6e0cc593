// The teacher's own files (here in reading order, UTF-8): chosen with the page's buttons, one
// by one or as a folder, kept in the browser's storage over a reload, run by the drill instead
// of the built-in passages (the same cells as the headless display on the same folder), and
// removed again with the other button. Over a plain static web server, as a school would put
// the page up.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { settings, serve, open, start, drive, headless, run } = require("./harness");

const SCRIPT = "snap Space snap x snap x snap Enter snap 1 snap 3 snap F10 snap Esc snap";
// The passage and its dictionary are taken; the other file is left out, and the page says so.
const LOADED = [
  "קטע אחד נטען מהמחשב",
  "1 passage loaded from this computer",
  "קובץ אחד לא נטען:",
  "1 file left out:",
  "notes.doc: not a passage or a dictionary (a name ending in .TXT or .MIL)",
].join("\n");

async function status(page) {
  await page.waitForFunction(() => window.zorvinHost.filesKnown);
  return page.$$eval("#status div", (lines) => lines.map((e) => e.textContent).join("\n"));
}

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-own-"));
  const server = await serve(file);
  try {
    // A passage and its dictionary written in reading order in UTF-8, which the page turns
    // into visual order with its own FriBidi as the program does with the machine's.
    const sources = path.join(content, "src", "passages");
    fs.copyFileSync(path.join(sources, "GINA.TXT.utf8"), path.join(folder, "MYOWN.txt"));
    fs.copyFileSync(path.join(sources, "GINA.MIL.utf8"), path.join(folder, "MYOWN.mil"));
    fs.writeFileSync(path.join(folder, "notes.doc"), "not a passage");
    const page = await open(browser, server.url + "?test");
    const builtIn = fs.readdirSync(path.join(content, "passages")).filter((n) => /\.TXT$/i.test(n));
    assert.match(await status(page), new RegExp(`${builtIn.length} built-in passage`));
    assert.equal(await page.$eval("#remove-files", (e) => e.hidden), true);

    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#load-files")]);
    const reloaded = page.waitForNavigation({ waitUntil: "load" });
    await chooser.accept(fs.readdirSync(folder).map((n) => path.join(folder, n)));
    await reloaded;
    assert.equal(await status(page), LOADED);

    await page.reload({ waitUntil: "load" });
    assert.match(await status(page), /loaded/);
    assert.equal(await page.$eval("#remove-files", (e) => e.hidden), false);
    await start(page);
    const screens = await drive(page, SCRIPT);
    const expected = headless(zorvin, content, folder, SCRIPT);
    assert.ok(expected.screens.includes("screen 80x25"), "the headless run showed no passage");
    assert.equal(screens, expected.screens, "the loaded passage runs otherwise than headless");

    await page.reload({ waitUntil: "load" });
    const removed = page.waitForNavigation({ waitUntil: "load" });
    await page.click("#remove-files");
    await removed;
    assert.match(await status(page), new RegExp(`${builtIn.length} built-in passage`));

    // A whole folder, whatever else it holds.
    const [folderChooser] = await Promise.all([page.waitForFileChooser(), page.click("#load-folder")]);
    const again = page.waitForNavigation({ waitUntil: "load" });
    await folderChooser.accept([folder]);
    await again;
    assert.equal(await status(page), LOADED);
    assert.deepEqual(page.errors, []);
  } finally {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
