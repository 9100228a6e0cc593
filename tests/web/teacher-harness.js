// Shared by the browser tests of the teacher's round: files the page hands to the browser's
// downloads, and the native program run as a teacher runs it.
"use strict";
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-teacher-"));
}

// Downloads of page go to a folder of their own from now on.
async function downloadsTo(page, dir) {
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
}

// Runs action (which makes the page download one file) and gives that file's path.
async function downloaded(dir, action) {
  const before = new Set(fs.readdirSync(dir));
  await action();
  for (let waited = 0; waited < 20000; waited += 50) {
    const fresh = fs.readdirSync(dir).filter((n) => !before.has(n) && !n.endsWith(".crdownload"));
    if (fresh.length > 0) {
      return path.join(dir, fresh[0]);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error("nothing was downloaded");
}

// The native program with args, run in content (where its support files are) or in cwd:
// {code, out, err} with out as bytes.
function zorvinRun(zorvin, content, args, input, cwd) {
  const r = childProcess.spawnSync(zorvin, args, {
    cwd: cwd || content,
    input: input === undefined ? "" : input,
    timeout: 60000,
    maxBuffer: 1 << 28,
  });
  return { code: r.status, out: r.stdout, err: r.stderr.toString("utf8") };
}

module.exports = { scratch, downloadsTo, downloaded, zorvinRun };
