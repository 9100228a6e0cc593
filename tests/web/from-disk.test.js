// The page opened from disk (file://), in its real time and with the real keyboard: it fetches
// nothing, starts on a key of its own start screen, which lets it sound (the tune's tones are
// those of the headless events, and take their time), and arrow keys typed at it move through
// the passage list as they do headless. A browser too old for the page is told so.
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const { settings, open, headless, run } = require("./harness");

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const page = await browser.newPage();
  const fetched = [];
  page.on("request", (r) => {
    if (!r.url().startsWith("data:")) {
      fetched.push(r.url());
    }
  });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto("file://" + file, { waitUntil: "load" });
  const start = await page.$eval("#start", (e) => e.innerText);
  assert.match(start, /לחצו על מקש כלשהו כדי להתחיל/);
  assert.match(start, /Press any key to start/);
  assert.equal(await page.evaluate(() => zorvinHost.audioState()), "none");

  await page.keyboard.press("Enter");
  await page.waitForFunction(() => zorvinHost.firstFrameAt > 0);
  assert.equal(await page.$eval("#start", (e) => e.hidden), true);
  // The focus goes to the view that screen readers read; the canvas is only a picture.
  assert.equal(await page.evaluate(() => document.activeElement.id), "a11y");
  await page.waitForFunction(() => zorvinHost.audioState() === "running");

  const script = "Space x x snap Down snap Down snap Up snap";
  const expected = headless(zorvin, content, path.join(content, "passages"), script);
  const tune = expected.tones.reduce((ms, [, len]) => ms + len, 0);
  await page.waitForFunction((n) => zorvinHost.tones.length === n, { timeout: tune + 20000 }, expected.tones.length);
  // Each tone starts when the one before has had its time.
  const starts = await page.evaluate(() => zorvinHost.toneStarts);
  const last = expected.tones[expected.tones.length - 1][1];
  assert.ok(starts[starts.length - 1] - starts[0] >= tune - last - 20, "the tune did not take its time");
  assert.deepEqual(await page.evaluate(() => zorvinHost.tones), expected.tones);

  // Each key when the drill is ready for it: waiting to read a key, or having looked for one
  // and found none after it took the key before (keys typed earlier would be thrown away as
  // typed ahead, as they should be).
  let looks = await page.evaluate(() => zorvinHost.emptyKeyTests);
  let screens = "";
  for (const key of ["Space", "x", "x", "snap", "ArrowDown", "snap", "ArrowDown", "snap", "ArrowUp", "snap"]) {
    if (key === "snap") {
      await page.waitForFunction(() => zorvinHost.waitingForKey);
      screens += await page.evaluate(() => zorvinHost.dump());
      continue;
    }
    await page.waitForFunction((n) => zorvinHost.waitingForKey || zorvinHost.emptyKeyTests > n, {}, looks);
    await page.keyboard.press(key);
    await page.waitForFunction(() => zorvinHost.queue.length === 0);
    looks = await page.evaluate(() => zorvinHost.emptyKeyTests);
  }
  assert.equal(screens, expected.screens);
  assert.deepEqual(fetched, ["file://" + file]);
  assert.deepEqual(errors, []);

  // A browser that cannot unpack the drill says so and does nothing else.
  const old = await browser.newPage();
  const oldErrors = [];
  old.on("pageerror", (e) => oldErrors.push(e.message));
  await old.evaluateOnNewDocument(() => delete window.DecompressionStream);
  await old.goto("file://" + file, { waitUntil: "load" });
  assert.equal(await old.$eval("#too-old", (e) => e.hidden), false);
  assert.equal(await old.$eval("#start", (e) => e.hidden), true);
  await old.keyboard.press("Enter");
  assert.equal(await old.evaluate(() => zorvinHost.started), false);
  assert.deepEqual(oldErrors, []);
});
