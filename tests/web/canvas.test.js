// The canvas shows the cells: exactly the picture the cell renderer draws of them afresh, and,
// checked on its own, every cell in its place and size, in nothing but its attribute's two
// PC colours, blanks in the background colour, full blocks in the foreground colour, and
// blinking characters gone in the hidden half of the blink.
"use strict";
const assert = require("node:assert/strict");
const { settings, open, start, drive, run } = require("./harness");

const PALETTE = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

// Runs in the page: what is wrong with the canvas, as a list of messages (empty: nothing).
function inspect(palette, blinkHidden) {
  const host = window.zorvinHost;
  const problems = [];
  const canvas = host.canvasPixels();
  const fresh = host.freshPixels();
  let differ = 0;
  for (let i = 0; i < canvas.length; ++i) {
    differ += canvas[i] !== fresh[i] ? 1 : 0;
  }
  if (differ > 0) {
    problems.push(`${differ} bytes of the canvas differ from a fresh picture of the cells`);
  }
  const lines = host.dump().split("\n");
  const [, cols] = /^screen (\d+)x25/.exec(lines[0]).map(Number);
  const cursor = /cursor=(-?\d+),(-?\d+)/.exec(lines[0]).slice(1).map(Number);
  const cellWidth = 640 / cols;
  const same = (at, rgb) => canvas[at] === rgb[0] && canvas[at + 1] === rgb[1] && canvas[at + 2] === rgb[2];
  for (let row = 0; row < 25 && problems.length < 10; ++row) {
    // A letter's points follow it in the dump, in its cell.
    const isPoint = (c) => c >= 0x5b0 && c <= 0x5c7 && ![0x5be, 0x5c0, 0x5c3, 0x5c6].includes(c);
    const chars = [...lines[1 + row]].filter((c) => !isPoint(c.codePointAt(0)));
    const attrs = lines[26 + row];
    for (let col = 0; col < cols; ++col) {
      if (col + 1 === cursor[0] && row + 1 === cursor[1]) {
        continue;  // the cursor's underline is the foreground on any character
      }
      const attr = parseInt(attrs.substr(col * 2, 2), 16);
      const fg = palette[attr & 15];
      const bg = palette[(attr >> 4) & 7];
      const hidden = (attr & 0x80) !== 0 && blinkHidden;
      let fgCount = 0;
      let other = 0;
      for (let y = row * 16; y < row * 16 + 16; ++y) {
        for (let x = col * cellWidth; x < (col + 1) * cellWidth; ++x) {
          const at = (y * 640 + x) * 4;
          if (same(at, fg) && !same(at, bg)) {
            ++fgCount;
          } else if (!same(at, bg)) {
            ++other;
          }
        }
      }
      const where = `cell ${col + 1},${row + 1} "${chars[col]}" attr ${attrs.substr(col * 2, 2)}`;
      if (other > 0) {
        problems.push(`${where}: ${other} pixels in neither of its colours`);
      } else if ((chars[col] === " " || hidden) && fgCount > 0 && fg !== bg) {
        problems.push(`${where}: ${fgCount} foreground pixels in a blank or hidden cell`);
      } else if (chars[col] === "█" && !hidden && fgCount !== cellWidth * 16 && fg !== bg) {
        problems.push(`${where}: a full block with ${fgCount} foreground pixels`);
      }
    }
  }
  return problems;
}

// Runs in the page: whether any cell's attribute has the blink bit.
function blinks() {
  const attrs = window.zorvinHost.dump().split("\n").slice(26, 51).join("");
  return (attrs.match(/../g) || []).some((pair) => (parseInt(pair, 16) & 0x80) !== 0);
}

run(async (browser) => {
  const { page: file } = settings();
  const page = await open(browser, "file://" + file + "?test");
  await start(page);
  // The splash (80 columns), the opening screen (40), the help page, the passage list, the
  // exercise, the feedback to a wrong answer and the dictionary, which blinks.
  const steps = ["", "Space", "x", "x", "Enter", "1", "2", "F10"];
  let blinked = false;
  for (const keys of steps) {
    await drive(page, keys);
    const shown = await page.evaluate(inspect, PALETTE, false);
    assert.deepEqual(shown, [], `after "${keys}"`);
    if (await page.evaluate(blinks)) {
      blinked = true;
      await page.evaluate(() => { zorvinHost.testBlinkMs = 300; zorvinHost.refresh(); });
      assert.deepEqual(await page.evaluate(inspect, PALETTE, true), [], `hidden half after "${keys}"`);
      await page.evaluate(() => { zorvinHost.testBlinkMs = 0; zorvinHost.refresh(); });
      assert.deepEqual(await page.evaluate(inspect, PALETTE, false), [], `shown half after "${keys}"`);
    }
  }
  assert.ok(blinked, "no screen of the walk blinked");
  assert.deepEqual(page.errors, []);
});
