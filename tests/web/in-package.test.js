// The page inside a learning-platform package, opened without a platform, is the plain page:
// the plain page's own browser tests pass on the page that zorvin --scorm puts into a package
// of the same passages.
"use strict";
const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { unzipSync } = require("fflate");

const PLAIN_PAGE_TESTS = ["same-cells", "keys", "canvas", "from-disk", "file-button"];

const [zorvin, content] = process.argv.slice(3, 5).map((p) => path.resolve(p));
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-in-package-"));
let failed = 0;
try {
  const zip = path.join(dir, "class.zip");
  const made = childProcess.spawnSync(zorvin, ["--scorm", path.join(content, "passages"), zip], {
    stdio: ["ignore", "ignore", "pipe"],
    timeout: 60000,
  });
  assert.equal(made.status, 0, String(made.stderr));
  const page = path.join(dir, "zorvin.html");
  fs.writeFileSync(page, unzipSync(fs.readFileSync(zip))["zorvin.html"]);
  for (const name of PLAIN_PAGE_TESTS) {
    const test = childProcess.spawnSync(
      process.execPath,
      [path.join(__dirname, name + ".test.js"), page, zorvin, content],
      { cwd: __dirname, encoding: "utf8", timeout: 200000 },
    );
    if (test.status !== 0) {
      ++failed;
      console.error(`${name}, on the package's page:\n${test.stdout}${test.stderr}`);
    }
  }
} finally {
  fs.rmSync(dir, { recursive: true, force: true });
}
console.log(`${PLAIN_PAGE_TESTS.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
