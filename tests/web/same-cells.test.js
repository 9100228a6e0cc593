// Key scripts typed into the page give the cells and the tones that the headless display
// gives for the same scripts on the same passages.
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const { settings, open, start, drive, headless, run } = require("./harness");

const OPENING = "Space x x ";
const SCRIPTS = {
  work: OPENING + "Enter snap " + "1 snap 2 snap 3 snap ".repeat(30) + "k snap k snap Esc snap f snap",
  tour:
    OPENING +
    "snap Enter snap F1 snap x snap Down snap Down snap Up snap PgDn snap PgUp snap F10 snap " +
    "Down snap Down snap End snap Home snap Enter snap Esc snap Esc snap 1 snap 2 snap Esc snap " +
    "f snap Down snap Enter snap 3 snap 3 snap Esc snap k snap Esc snap f snap",
  hebrew: "snap Space snap x snap x snap Down snap Enter snap Esc snap ל snap Esc snap כ snap",
};

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  for (const [name, script] of Object.entries(SCRIPTS)) {
    const page = await open(browser, "file://" + file + "?test");
    await start(page);
    const screens = await drive(page, script);
    const expected = headless(zorvin, content, path.join(content, "passages"), script);
    assert.ok(expected.screens.length > 0, `${name}: the headless run wrote no screen`);
    assert.equal(screens, expected.screens, `${name}: the page's cells differ from the headless dumps`);
    const tones = await page.evaluate(() => zorvinHost.tones);
    assert.deepEqual(tones, expected.tones, `${name}: the page asked for other tones`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
