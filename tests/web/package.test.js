// "Save as a learning-platform package (SCORM 1.2)" in the teacher's view: a zip with the
// manifest that zorvin --scorm writes for the same passages, byte for byte, and the page with
// the same passages inside; the same bytes when saved again; a pass mark that is not one
// saves nothing.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { unzipSync } = require("fflate");
const { settings, open, run } = require("./harness");
const { scratch, downloadsTo, downloaded, zorvinRun } = require("./teacher-harness");

// The passages a page carries: {name: base64}.
function passagesOf(page) {
  const text = Buffer.from(page).toString("utf8");
  const open = '<script type="application/json" id="zorvin-files">';
  const from = text.indexOf(open) + open.length;
  const files = JSON.parse(text.slice(from, text.indexOf("</script>", from)));
  return Object.fromEntries(Object.entries(files).filter(([k]) => k.startsWith("passages/")));
}

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const dir = scratch();
  try {
    const page = await open(browser, "file://" + file + "?test");
    const downloads = path.join(dir, "downloads");
    fs.mkdirSync(downloads);
    await downloadsTo(page, downloads);
    await page.click("#open-teacher");
    await page.$eval("#page-name", (e) => {
      e.value = "class4";
    });

    // Not a pass mark: said, and nothing saved.
    await page.type("#package-mastery", "101");
    assert.equal(await page.evaluate(() => zorvinScorm.save()), null);
    assert.match(await page.$eval("#package-status", (e) => e.textContent), /0 to 100/);
    assert.deepEqual(fs.readdirSync(downloads), []);

    await page.$eval("#package-mastery", (e) => {
      e.value = "80";
    });
    const saved = await downloaded(downloads, () => page.click("#save-package"));
    assert.equal(path.basename(saved), "class4.zip");
    const shipped = fs.readdirSync(path.join(content, "passages")).filter((n) => /\.txt$/i.test(n)).length;
    assert.match(
      await page.$eval("#package-status", (e) => e.textContent),
      new RegExp(`class4\\.zip: ${shipped} passages`),
    );
    const bytes = fs.readFileSync(saved);
    assert.ok(bytes.length < 1 << 20, `the package is ${bytes.length} bytes`);
    // Made again (a browser lets a page download only one file unasked), the same bytes.
    const again = await page.evaluate(async () => {
      const m = await zorvinTeacher.ready();
      return Array.from(zorvinScorm.packageOf(m, zorvinTeacher.handOutFiles(), "class4", 80).zip);
    });
    assert.deepEqual(Buffer.from(again), bytes, "made again, the same bytes");

    const fromPage = unzipSync(bytes);
    assert.deepEqual(Object.keys(fromPage), ["imsmanifest.xml", "zorvin.html"]);
    const zip = path.join(dir, "native.zip");
    const native = zorvinRun(zorvin, content, [
      "--scorm", path.join(content, "passages"), zip, "--mastery=80", "--title=class4", "--id=zorvin-class4",
    ]);
    assert.equal(native.code, 0, native.err);
    const fromNative = unzipSync(fs.readFileSync(zip));
    assert.equal(
      Buffer.from(fromPage["imsmanifest.xml"]).toString("utf8"),
      Buffer.from(fromNative["imsmanifest.xml"]).toString("utf8"),
      "the page's manifest is the native program's",
    );
    assert.deepEqual(passagesOf(fromPage["zorvin.html"]), passagesOf(fromNative["zorvin.html"]));
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
