// The page's keyboard table: keys to the codes the drill reads, as the headless key script
// names them (an extended key is 0 and its scan code, a Hebrew letter its code page 862 code),
// and the keys the drill leaves to the browser. Then in the page itself: "?" and Tab, which
// the page hands on as themselves, stand in for F1 and F10 (the browser may keep those).
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");
const { settings, open, start, settle, drive, headless, run } = require("./harness");

const source = fs.readFileSync(path.join(__dirname, "../../src/displays/web/page/keys.js"), "utf8");
const { codesOf } = vm.runInNewContext(source + "\nzorvinKeys;");

const key = (k, extra = {}) => ({ key: k, ctrlKey: false, metaKey: false, altKey: false, isComposing: false, ...extra });
const CASES = [
  [key("Enter"), [13]],
  [key("Escape"), [27]],
  [key("Tab"), [9]],
  [key("Backspace"), [8]],
  [key(" "), [32]],
  [key("1"), [49]],
  [key("x"), [120]],
  [key("?"), [63]],
  [key("F1"), [0, 0x3b]],
  [key("F10"), [0, 0x44]],
  [key("ArrowUp"), [0, 0x48]],
  [key("ArrowDown"), [0, 0x50]],
  [key("PageUp"), [0, 0x49]],
  [key("PageDown"), [0, 0x51]],
  [key("Home"), [0, 0x47]],
  [key("End"), [0, 0x4f]],
  [key("א"), [128]],
  [key("כ"), [139]],
  [key("ל"), [140]],
  [key("ת"), [154]],
  // Left to the browser: shortcuts, keys the drill has no use for, characters it cannot show.
  [key("r", { ctrlKey: true }), null],
  [key("F4", { altKey: true }), null],
  [key("F11"), null],
  [key("F12"), null],
  [key("Shift"), null],
  [key("é"), null],
  [key("ש", { isComposing: true }), null],
];

// A key pressed on the page's keyboard once the drill waits, and the screen it leads to.
async function press(page, key) {
  await settle(page);
  await page.keyboard.press(key);
  await settle(page);
  return page.evaluate(() => zorvinHost.dump());
}

run(async (browser) => {
  for (const [event, codes] of CASES) {
    const got = codesOf(event);  // an array of the script's own realm
    assert.deepEqual(got === null ? null : [...got], codes, JSON.stringify(event));
  }

  const { page: file, zorvin, content } = settings();
  const page = await open(browser, "file://" + file + "?test");
  await start(page);
  // Into the first passage; F5, whose scan code is the code of "?", which does nothing; then
  // help, back, and the dictionary.
  let screens = await drive(page, "Space x x Enter");
  screens += await press(page, "F5");
  screens += await press(page, "?");
  screens += await drive(page, "x");
  screens += await press(page, "Tab");
  const script = "Space x x Enter F5 snap F1 snap x F10 snap";
  const expected = headless(zorvin, content, path.join(content, "passages"), script);
  assert.ok(expected.screens.includes("screen 80x25"), "the headless run showed no passage");
  assert.equal(screens, expected.screens, '"?" and Tab do otherwise than F1 and F10');
  assert.deepEqual(page.errors, []);
});
