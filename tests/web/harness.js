// Shared by the browser tests: Debian's Chromium driven by puppeteer-core, the page opened
// from disk or from a plain static server, key scripts typed into it, and the same scripts
// run through the headless display for comparison.
"use strict";
const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const CHROMIUM = process.env.ZORVIN_CHROMIUM || "/usr/bin/chromium";

// The page, the native program and the content folder, from the command line that ctest gives.
function settings() {
  const [page, zorvin, content] = process.argv.slice(2);
  assert.ok(page && zorvin && content, "usage: node TEST.js PAGE.html ZORVIN CONTENT_DIR");
  return { page: path.resolve(page), zorvin: path.resolve(zorvin), content: path.resolve(content) };
}

async function launch() {
  const args = ["--headless=new", "--mute-audio", "--autoplay-policy=user-gesture-required"];
  // Chromium's sandbox cannot start as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");
  }
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
}

// A static server with no special headers, as any school's web server would be.
async function serve(file) {
  const server = http.createServer((req, res) => {
    if (req.url.split("?")[0] === "/zorvin.html") {
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      res.end(fs.readFileSync(file));
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/zorvin.html`, close: () => server.close() };
}

async function open(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url, { waitUntil: "load" });
  return page;
}

// Presses a key on the start screen, as a pupil does, and waits until the drill runs.
async function start(page) {
  await page.keyboard.press("Space");
  await page.waitForFunction(() => window.zorvinHost.module !== null && window.zorvinHost.started);
}

// Until the drill waits for a key with none typed ahead, or has ended.
async function settle(page) {
  await page.waitForFunction(
    () => (zorvinHost.waitingForKey && zorvinHost.queue.length === 0) || zorvinHost.endedWith,
    { polling: 5, timeout: 20000 },
  );
}

// Types a headless key script into the page: every group when the drill asks for a key, a
// dump for every "snap". Gives the dumps, joined as the headless display writes them.
async function drive(page, script) {
  let screens = "";
  for (const token of script.split(/\s+/).filter(Boolean)) {
    await settle(page);
    if (await page.evaluate(() => zorvinHost.endedWith !== null)) {
      break;
    }
    if (token === "snap") {
      screens += await page.evaluate(() => zorvinHost.dump());
    } else {
      await page.evaluate((t) => zorvinHost.type(zorvinHost.keyGroup(t)), token);
    }
  }
  await settle(page);
  return screens;
}

// The same script through the native program's headless display, run in content so that the
// support files are found the same way: {screens, tones}.
function headless(zorvin, content, passages, script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-web-"));
  try {
    const keys = path.join(dir, "keys");
    fs.writeFileSync(keys, script + "\n");
    childProcess.spawnSync(
      zorvin,
      ["--display=headless", `--keys=${keys}`, `--screen=${dir}/screens`, `--events=${dir}/events`, passages],
      { cwd: content, stdio: ["ignore", "ignore", "pipe"], timeout: 60000 },
    );
    const screens = fs.readFileSync(path.join(dir, "screens"), "utf8");
    const tones = fs
      .readFileSync(path.join(dir, "events"), "utf8")
      .split("\n")
      .map((line) => line.split(" "))
      .filter((f) => f[1] === "tone")
      .map((f) => [Number(f[2]), Number(f[3])]);
    return { screens, tones };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Runs the test body with a browser, and fails the process on any error.
function run(body) {
  (async () => {
    const browser = await launch();
    try {
      await body(browser);
    } finally {
      await browser.close();
    }
  })().then(
    () => console.log("1 passed, 0 failed"),
    (e) => {
      console.error(e && e.stack ? e.stack : e);
      console.log("0 passed, 1 failed");
      process.exit(1);
    },
  );
}

module.exports = { settings, launch, serve, open, start, settle, drive, headless, run };
