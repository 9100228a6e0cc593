// A pointed passage on the page: the canvas shows every letter's points where a reader looks
// for them, the vowels under the letter and the holam, shin and sin dots over it, in the
// letter's own colour, and is the picture the cell renderer draws of the cells afresh.
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const { settings, open, start, drive, headless, run } = require("./harness");

// The pointed sample, last in the menu.
const SCRIPT = "Space x x Down Down Down Enter snap";

// Runs in the page: what is wrong with the points on the canvas (empty: nothing), and how many
// pointed letters were looked at.
function inspect() {
  const host = window.zorvinHost;
  const canvas = host.canvasPixels();
  const fresh = host.freshPixels();
  const problems = [];
  if (canvas.some((b, i) => b !== fresh[i])) {
    problems.push("the canvas differs from a fresh picture of the cells");
  }
  const palette = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
    [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
    [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
  ];
  const isPoint = (c) => c >= 0x5b0 && c <= 0x5c7 && ![0x5be, 0x5c0, 0x5c3, 0x5c6].includes(c);
  const over = [0x5b9, 0x5ba, 0x5bf, 0x5c1, 0x5c2, 0x5c4];
  const lines = host.dump().split("\n");
  const cols = Number(/^screen (\d+)x25/.exec(lines[0])[1]);
  const cellWidth = 640 / cols;
  let pointed = 0;
  for (let row = 0; row < 25; ++row) {
    // Each cell: its character and the points that follow it in the dump.
    const cells = [];
    for (const ch of lines[1 + row]) {
      const code = ch.codePointAt(0);
      if (isPoint(code) && cells.length > 0) {
        cells[cells.length - 1].points.push(code);
      } else {
        cells.push({ ch, points: [] });
      }
    }
    const attrs = lines[26 + row];
    cells.forEach((cell, col) => {
      if (cell.points.length === 0) {
        return;
      }
      ++pointed;
      const fg = palette[parseInt(attrs.substr(col * 2, 2), 16) & 15];
      const lit = (from, to) => {
        let n = 0;
        for (let y = row * 16 + from; y <= row * 16 + to; ++y) {
          for (let x = col * cellWidth; x < (col + 1) * cellWidth; ++x) {
            const at = (y * 640 + x) * 4;
            n += canvas[at] === fg[0] && canvas[at + 1] === fg[1] && canvas[at + 2] === fg[2] ? 1 : 0;
          }
        }
        return n;
      };
      const where = `cell ${col + 1},${row + 1} "${cell.ch}"`;
      if (cell.points.some((p) => !over.includes(p) && p !== 0x5bc) && lit(13, 15) === 0) {
        problems.push(`${where}: no point under the letter`);
      }
      if (cell.points.some((p) => over.includes(p)) && lit(0, 2) === 0) {
        problems.push(`${where}: no point over the letter`);
      }
    });
  }
  return { problems, pointed };
}

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const page = await open(browser, "file://" + file + "?test");
  await start(page);
  const screens = await drive(page, SCRIPT);
  const expected = headless(zorvin, content, path.join(content, "passages"), SCRIPT);
  assert.equal(screens, expected.screens, "the page's cells differ from the headless dump");
  assert.ok(screens.includes("\u05B8"), "the pointed passage was not reached");
  const { problems, pointed } = await page.evaluate(inspect);
  assert.deepEqual(problems, []);
  assert.ok(pointed > 20, `only ${pointed} pointed letters on the screen`);
  assert.deepEqual(page.errors, []);
});
