// The page's keyboard table: keys to the codes the drill reads, as the headless key script
// names them (an extended key is 0 and its scan code, a Hebrew letter its code page 862 code),
// and the keys the drill leaves to the browser.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const source = fs.readFileSync(path.join(__dirname, "../../src/platform/web/page/keys.js"), "utf8");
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

try {
  for (const [event, codes] of CASES) {
    const got = codesOf(event);  // an array of the script's own realm
    assert.deepEqual(got === null ? null : [...got], codes, JSON.stringify(event));
  }
  console.log("1 passed, 0 failed");
} catch (e) {
  console.error(e.message);
  console.log("0 passed, 1 failed");
  process.exit(1);
}
