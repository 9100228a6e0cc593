// Figures of the web page (a benchmark, not a test): its download size, how long it takes
// from opening to its first frame, from a key to the picture it changes, and the CPU its tab
// takes in 10 s of waiting for a key, on the opening screen (where the drill polls for a key)
// and on the passage list (where it reads one).
//
// usage: node bench.js PAGE.html
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { launch } = require("./harness");

const TICKS = 100;  // clock ticks a second, as /proc counts CPU time

function parentOf(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
}

function descends(pid, ancestor) {
  for (let p = pid; p > 1; p = parentOf(p)) {
    if (p === ancestor) {
      return true;
    }
  }
  return false;
}

// CPU seconds of each of the browser's renderer processes (the page's tab among them).
function rendererCpu(browserPid) {
  const cpu = new Map();
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d)).map(Number)) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!cmd.includes("--type=renderer") || !descends(pid, browserPid)) {
        continue;
      }
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      cpu.set(pid, (Number(fields[11]) + Number(fields[12])) / TICKS);
    } catch (e) {
      // the process has ended
    }
  }
  return cpu;
}

async function idleCpu(page, browserPid, seconds) {
  const client = await page.createCDPSession();
  await client.send("Performance.enable");
  const task = async () =>
    (await client.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const t0 = await task();
  const c0 = rendererCpu(browserPid);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const t1 = await task();
  const c1 = rendererCpu(browserPid);
  // The busiest renderer is the tab's; the others are the browser's spare ones.
  let busiest = 0;
  for (const [pid, after] of c1) {
    busiest = Math.max(busiest, after - (c0.get(pid) ?? after));
  }
  return { mainThread: ((t1 - t0) / seconds) * 100, renderer: (busiest / seconds) * 100 };
}

(async () => {
  const file = path.resolve(process.argv[2]);
  const bytes = fs.readFileSync(file);
  console.log(`download: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);

  const browser = await launch();
  const browserPid = browser.process().pid;
  try {
    const loads = [];
    for (let i = 0; i < 5; ++i) {
      const page = await browser.newPage();
      await page.goto("file://" + file, { waitUntil: "load" });
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => zorvinHost.firstFrameAt > 0);
      loads.push(
        await page.evaluate(() => [
          zorvinHost.readyAt,
          zorvinHost.firstFrameAt - Math.max(zorvinHost.startedAt, zorvinHost.readyAt),
          zorvinHost.firstFrameAt,
        ]),
      );
      await page.close();
    }
    const fmt = (xs) => xs.map((x) => x.toFixed(1)).join(" ");
    console.log(`opening to module ready (ms): ${fmt(loads.map((l) => l[0]))}`);
    console.log(`module ready and key pressed to first frame (ms): ${fmt(loads.map((l) => l[1]))}`);
    console.log(`opening to first frame, key pressed at load (ms): ${fmt(loads.map((l) => l[2]))}`);

    // What an empty tab of this browser takes, for comparison.
    const blank = await browser.newPage();
    await blank.setContent("<p>nothing</p>");
    const empty = await idleCpu(blank, browserPid, 10);
    console.log(`CPU of an empty page in 10 s (% of a core): main thread ${empty.mainThread.toFixed(2)}, its renderer process ${empty.renderer.toFixed(2)}`);
    await blank.close();

    const page = await browser.newPage();
    await page.goto("file://" + file, { waitUntil: "load" });
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => zorvinHost.tones.length === 21, { timeout: 30000 });
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.keyboard.press("Space");
    await page.waitForFunction(() => zorvinHost.events.includes("mode 40"));
    // The opening screen's boxes drawn and the audio device let go.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    for (const when of ["the first", "the next"]) {
      const opening = await idleCpu(page, browserPid, 10);
      console.log(`CPU in ${when} 10 s waiting on the opening screen (% of a core): main thread ${opening.mainThread.toFixed(2)}, its renderer process ${opening.renderer.toFixed(2)}`);
    }
    for (const key of ["x", "x"]) {
      await page.keyboard.press(key);
      await new Promise((resolve) => setTimeout(resolve, 700));
    }
    await page.waitForFunction(() => zorvinHost.waitingForKey);
    const list = await idleCpu(page, browserPid, 10);
    console.log(`CPU waiting 10 s on the passage list (% of a core): main thread ${list.mainThread.toFixed(2)}, its renderer process ${list.renderer.toFixed(2)}`);

    await page.evaluate(() => {
      window.keyAt = 0;
      addEventListener("keydown", (e) => { window.keyAt = e.timeStamp; }, true);
    });
    const picture = [];
    for (let i = 0; i < 10; ++i) {
      await page.waitForFunction(() => zorvinHost.waitingForKey);
      const before = await page.evaluate(() => zorvinHost.lastPaintAt);
      await page.keyboard.press(i % 4 < 2 ? "ArrowDown" : "ArrowUp");
      await page.waitForFunction((b) => zorvinHost.lastPaintAt > b, {}, before);
      picture.push(await page.evaluate(() => zorvinHost.lastPaintAt - window.keyAt));
    }
    picture.sort((a, b) => a - b);
    console.log(`key to picture on the passage list (ms): median ${picture[5].toFixed(2)}, max ${picture[9].toFixed(2)}`);
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
