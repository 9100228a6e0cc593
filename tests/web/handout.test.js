// A page to hand out: the teacher's folder of passages loaded into the page and saved as a
// page of its own, and the same folder written by the native `zorvin --page`. Each, opened
// from disk in a browser that has never seen the page (a new profile), runs the usable
// passages as the headless display runs them; the passage that cannot be used is not in it.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { settings, open, start, drive, headless, run } = require("./harness");
const { scratch, downloadsTo, downloaded, zorvinRun } = require("./teacher-harness");

const SCRIPT =
  "Space x x snap Down snap Enter snap 1 snap 2 snap F10 snap Enter snap Esc snap Esc snap f snap k snap " +
  "Down snap Down snap Enter snap 3 snap 1 snap Esc snap f snap k snap Esc snap f";

// The passage files a page carries.
function filesIn(html) {
  const open = '<script type="application/json" id="zorvin-files">';
  const from = html.indexOf(open) + open.length;
  const files = JSON.parse(html.slice(from, html.indexOf("</script>", from)));
  return Object.fromEntries(Object.entries(files).filter(([name]) => name.startsWith("passages/")));
}

run(async (browser) => {
  const { page: file, zorvin, content } = settings();
  const dir = scratch();
  try {
    const folder = path.join(dir, "class");
    fs.mkdirSync(folder);
    for (const name of fs.readdirSync(path.join(content, "passages"))) {
      fs.copyFileSync(path.join(content, "passages", name), path.join(folder, name));
    }
    fs.writeFileSync(path.join(folder, "BAD.TXT"), "title\r\ntext [1]gap[] without an end mark\r\n");

    // In the page: the folder loaded with its button, then saved from the teacher's view.
    const page = await open(browser, "file://" + file + "?test");
    const downloads = path.join(dir, "downloads");
    fs.mkdirSync(downloads);
    await downloadsTo(page, downloads);
    await page.waitForFunction(() => zorvinHost.filesKnown);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#load-folder")]);
    const reloaded = page.waitForNavigation({ waitUntil: "load" });
    await chooser.accept([folder]);
    await reloaded;
    await page.click("#open-teacher");
    await page.$eval("#page-name", (e) => { e.value = ""; });
    await page.type("#page-name", "כיתה ד");
    const fromPage = await downloaded(downloads, () => page.click("#save-page"));
    assert.equal(path.basename(fromPage), "כיתה ד.html");
    const said = await page.$eval("#page-status", (e) => e.textContent);
    const passages = fs.readdirSync(path.join(content, "passages")).filter((n) => /\.txt$/i.test(n)).length;
    assert.match(said, new RegExp(`כיתה ד\\.html: ${passages} passages`));
    assert.match(said, /left out: BAD\.TXT: line 2: the file ends inside the text section/);
    assert.deepEqual(page.errors, []);
    await page.close();

    // Natively.
    const fromNative = path.join(dir, "native.html");
    const written = zorvinRun(zorvin, content, ["--page", folder, fromNative]);
    assert.equal(written.code, 0, written.err);
    assert.match(
      written.out.toString(),
      new RegExp(`native\\.html: written with ${passages} passages; left out: BAD\\.TXT`),
    );

    const usable = path.join(content, "passages");
    const want = headless(zorvin, content, usable, SCRIPT);
    const shipped = Object.fromEntries(
      fs.readdirSync(usable).map((n) => ["passages/" + n, fs.readFileSync(path.join(usable, n)).toString("base64")]),
    );
    for (const handedOut of [fromPage, fromNative]) {
      const html = fs.readFileSync(handedOut, "utf8");
      assert.deepEqual(filesIn(html), shipped, `${handedOut} carries other files`);
      // A browser that has never opened the page: nothing of the teacher's is stored in it.
      const fresh = await puppeteer.launch({
        executablePath: process.env.ZORVIN_CHROMIUM || "/usr/bin/chromium",
        headless: true,
        userDataDir: path.join(dir, "profile-" + path.basename(handedOut)),
        args: ["--headless=new", "--mute-audio"].concat(process.getuid() === 0 ? ["--no-sandbox"] : []),
      });
      try {
        const pupil = await open(fresh, "file://" + handedOut + "?test");
        await pupil.waitForFunction(() => zorvinHost.filesKnown);
        assert.match(await pupil.$eval("#status", (e) => e.textContent), new RegExp(`${passages} built-in passages`));
        await start(pupil);
        const screens = await drive(pupil, SCRIPT);
        assert.equal(screens, want.screens, `${handedOut} runs otherwise than headless`);
        assert.equal(await pupil.evaluate(() => zorvinHost.endedWith.code), 0);
        assert.deepEqual(pupil.errors, []);
      } finally {
        await fresh.close();
      }
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
