// Figures of the report in the web page (a benchmark, not a test): the page's size, and the
// report of 10,000 records in the page against `zorvin --report` natively on the same machine.
//
// usage: node report-bench.js PAGE.html ZORVIN CONTENT_DIR
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { launch } = require("./harness");
const { scratch, zorvinRun } = require("./teacher-harness");

const RECORDS = 10000;
const RUNS = 3;

(async () => {
  const [page, zorvin, content] = process.argv.slice(2).map((p) => path.resolve(p));
  const size = fs.statSync(page).size;
  console.log(`page: ${size} bytes (${size < 1 << 20 ? "under" : "over"} 1 MB)`);
  const dir = scratch();
  const browser = await launch();
  try {
    // Real records of the three sample passages, told apart by pupil and time.
    const keys = path.join(dir, "keys");
    const results = path.join(dir, "one.jsonl");
    fs.writeFileSync(keys, "Space x x Enter " + "1 2 3 ".repeat(30) + "k Down Enter " + "3 2 1 ".repeat(30) +
      "k Down Down Enter 2 1 Esc f k Esc f\n");
    zorvinRun(zorvin, content, ["--display=headless", `--keys=${keys}`, "--screen=/dev/null",
      `--results=${results}`, path.join(content, "passages")]);
    const samples = fs.readFileSync(results, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
    const lines = [];
    for (let i = 0; i < RECORDS; ++i) {
      const r = { ...samples[i % samples.length] };
      r.pupil = `Pupil ${i % 300}`;
      r.time = `2026-12-${String(1 + (i % 28)).padStart(2, "0")}T${String(8 + (i % 9)).padStart(2, "0")}:${String(i % 60).padStart(2, "0")}:00+02:00`;
      lines.push(JSON.stringify(r));
    }
    const file = path.join(dir, "class.jsonl");
    fs.writeFileSync(file, lines.join("\n") + "\n");
    console.log(`results file: ${RECORDS} records, ${fs.statSync(file).size} bytes`);

    const native = [];
    for (let i = 0; i < RUNS; ++i) {
      const t0 = process.hrtime.bigint();
      const r = zorvinRun(zorvin, content, ["--report", file]);
      native.push(Number(process.hrtime.bigint() - t0) / 1e6);
      if (r.code !== 0) {
        throw new Error(r.err);
      }
    }
    const tab = await browser.newPage();
    await tab.goto("file://" + page + "?test", { waitUntil: "load" });
    const inPage = await tab.evaluate(async (text, runs) => {
      await zorvinHost.whenReady;
      const m = await zorvinTools.module();
      const data = new TextEncoder().encode(text);
      const times = [];
      for (let i = 0; i < runs; ++i) {
        const t0 = performance.now();
        const r = zorvinTools.report(m, [{ name: "class.jsonl", data }], false);
        times.push(performance.now() - t0);
        if (r.code !== 0) {
          throw new Error(r.err);
        }
      }
      return times;
    }, fs.readFileSync(file, "utf8"), RUNS);
    const fmt = (xs) => xs.map((x) => x.toFixed(0)).join(" ");
    console.log(`report of ${RECORDS} records, native zorvin --report (ms, whole process): ${fmt(native)}`);
    console.log(`report of ${RECORDS} records in the page (ms): ${fmt(inPage)}`);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
