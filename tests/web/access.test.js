// The page for pupils who do not look at the picture or have no keyboard: axe-core finds no
// violation of WCAG 2.1 A/AA on any kind of screen the drill shows; a virtual screen reader
// hears the passage and the three answers, chooses one and hears the feedback; a tap on an
// answer window or a menu line gives the same cells as its key.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const { settings, open, start, settle, drive, run } = require("./harness");

const AXE = require.resolve("axe-core/axe.min.js");
const READER = fs.readFileSync(
  require.resolve("@guidepup/virtual-screen-reader/browser.js"),
  "utf8",
);

const meaning = (page) => page.evaluate(() => zorvinHost.lastMeaning);

async function violations(page) {
  if (!(await page.evaluate(() => typeof axe !== "undefined"))) {
    await page.addScriptTag({ path: AXE });
  }
  return page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// Every kind of screen of a whole run through one passage, each checked once.
async function everyScreenPassesAxe(browser, file) {
  const page = await open(browser, "file://" + file + "?test");
  await start(page);
  const checked = new Set();
  const script = ["Space", "x", "F1", "x", "x", "Esc", "k", "Enter", "F10", "Esc", "Esc", "k", "Esc", "k"];
  for (let i = 0; i < 40; ++i) {
    script.push("1", "x", "2", "x", "3", "x");
  }
  script.push("x", "x", "f", "x");
  for (const token of script) {
    await settle(page);
    if (await page.evaluate(() => zorvinHost.endedWith !== null)) {
      break;
    }
    const m = await meaning(page);
    if (m && !checked.has(m.kind)) {
      checked.add(m.kind);
      assert.deepEqual(await violations(page), [], `axe on the ${m.kind} screen`);
    }
    await page.evaluate((t) => zorvinHost.type(zorvinHost.keyGroup(t)), token);
  }
  for (const kind of ["greeting", "help", "menu", "question", "passage", "message", "dictionary", "board", "review"]) {
    assert.ok(checked.has(kind), `the run showed a ${kind} screen (saw ${[...checked].join(", ")})`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
}

async function aReaderHearsThePassageChoosesAndHearsTheFeedback(browser, file) {
  const page = await open(browser, "file://" + file + "?test");
  await start(page);
  await drive(page, "Space x x");
  // The menu: a list box with the first passage selected; Down moves the selection.
  const menuState = () =>
    page.evaluate(() => {
      const list = document.querySelector("#a11y [role=listbox]");
      const selected = list && list.querySelector("[aria-selected=true]");
      return { focused: document.activeElement === list, selected: selected && selected.textContent };
    });
  const first = await menuState();
  const m0 = await meaning(page);
  assert.equal(first.focused, true, "focus is on the passage list");
  assert.equal(first.selected, m0.choices[0].text);
  await drive(page, "Down");
  assert.equal((await menuState()).selected, m0.choices[1].text, "the selection follows Down");
  await drive(page, "Up Enter");
  const m = await meaning(page);
  assert.equal(m.kind, "passage");
  assert.equal(m.choices.length, 3);

  const readerUrl = "data:text/javascript;base64," + Buffer.from(READER).toString("base64");
  await page.evaluate(async (url) => {
    const { virtual } = await import(url);
    window.zorvinReader = virtual;
    await virtual.start({ container: document.getElementById("stage") });
  }, readerUrl);
  // Read on from the start of the page until past the answers.
  const heard = await page.evaluate(async () => {
    const v = window.zorvinReader;
    for (let i = 0; i < 200 && !(await v.lastSpokenPhrase()).startsWith("end of group"); ++i) {
      await v.next();
    }
    return v.spokenPhraseLog();
  });
  const said = heard.join("\n");
  for (const line of m.text.filter((l) => l.replace(/_/g, "").trim())) {
    assert.ok(said.includes(line.replace(/ ?____$/, "")), `the reader heard the line "${line}":\n${said}`);
  }
  for (const c of m.choices) {
    assert.ok(said.includes(`button, ${c.number}. ${c.text}`), `the reader heard answer ${c.number}:\n${said}`);
  }
  // Choose the answer the reader is on (the last one), as a screen reader user would.
  const chosen = await page.evaluate(async () => {
    const v = window.zorvinReader;
    for (let i = 0; i < 5 && !(await v.lastSpokenPhrase()).startsWith("button, "); ++i) {
      await v.previous();
    }
    const item = await v.lastSpokenPhrase();
    await v.act();
    return item;
  });
  assert.match(chosen, /^button, 3\. /);
  await settle(page);
  const box = await meaning(page);
  assert.ok(box.kind === "message", `a message follows the choice, not ${box.kind}`);
  const live = await page.evaluate(() => document.getElementById("announce").textContent);
  assert.ok(box.message || box.messageTitle, "the message has words");
  for (const part of [box.messageTitle, box.message].filter(Boolean)) {
    assert.ok(live.includes(part), `the live region says "${part}": "${live}"`);
  }
  const spoken = await page.evaluate(async () => {
    await new Promise((r) => setTimeout(r, 50));
    return window.zorvinReader.spokenPhraseLog();
  });
  assert.ok(
    spoken.some((p) => p.includes(box.messageTitle || box.message)),
    `the reader heard the feedback: ${spoken.slice(-5).join(" | ")}`,
  );
  await page.evaluate(() => window.zorvinReader.stop());
  assert.deepEqual(page.errors, []);
  await page.close();
}

// The middle of a choice's place on the screen, in page coordinates.
async function tapAt(page, place) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, cols: zorvinHost.lastMeaning ? 0 : 0 };
  });
  const columns = (await page.evaluate(() => zorvinHost.dump())).startsWith("screen 40") ? 40 : 80;
  const col = (place[0] + place[2] + 1) / 2;
  const row = (place[1] + place[3] + 1) / 2;
  await page.mouse.click(rect.x + (col / columns) * rect.w, rect.y + (row / 25) * rect.h);
}

async function aTapGivesTheSameRunAsItsKey(browser, file) {
  const byKey = await open(browser, "file://" + file + "?test");
  const byTap = await open(browser, "file://" + file + "?test");
  for (const page of [byKey, byTap]) {
    await start(page);
    await drive(page, "Space x x Down");
  }
  // A menu line: the first, though the second is highlighted.
  const menu = await meaning(byTap);
  await tapAt(byTap, menu.choices[0].place);
  await settle(byTap);
  await drive(byKey, "Up Enter");
  assert.equal(await byTap.evaluate(() => zorvinHost.dump()), await byKey.evaluate(() => zorvinHost.dump()));
  // Each answer window in turn, with the message box that follows closed by a tap on it.
  for (const window of [3, 1, 2]) {
    const m = await meaning(byTap);
    if (m.kind !== "passage") {
      break;
    }
    await tapAt(byTap, m.choices[window - 1].place);
    await settle(byTap);
    await drive(byKey, String(window));
    assert.equal(await byTap.evaluate(() => zorvinHost.dump()), await byKey.evaluate(() => zorvinHost.dump()),
      `after answer window ${window}`);
    const box = await meaning(byTap);
    assert.equal(box.kind, "message");
    await tapAt(byTap, box.choices[0].place);
    await settle(byTap);
    await drive(byKey, "Enter");
    assert.equal(await byTap.evaluate(() => zorvinHost.dump()), await byKey.evaluate(() => zorvinHost.dump()),
      "after the message box");
  }
  // The on-screen keys type what the keyboard does.
  await byTap.evaluate(() => {
    document.getElementById("touch-keys").hidden = false;
    document.querySelector("#touch-keys button[aria-label='Esc']").click();
  });
  await settle(byTap);
  await drive(byKey, "Esc");
  assert.equal(await byTap.evaluate(() => zorvinHost.dump()), await byKey.evaluate(() => zorvinHost.dump()));
  assert.deepEqual(byTap.errors, []);
  await byKey.close();
  await byTap.close();
}

// The picture opens at the largest whole step that fits, and the size buttons and
// Ctrl+Plus/Minus step it within the window.
async function thePictureSteps(browser, file) {
  const page = await open(browser, "file://" + file + "?test");
  await page.setViewport({ width: 1400, height: 1000 });
  await start(page);
  await drive(page, "Space");
  const width = () => page.evaluate(() => document.getElementById("screen").getBoundingClientRect().width);
  const largest = await width();
  assert.equal(largest % 640, 0);
  assert.ok(largest >= 1280, `at 1400x1000 the picture is at least twice its size: ${largest}`);
  await page.click("#zoom-out");
  assert.equal(await width(), largest - 640);
  await page.keyboard.down("Control");
  await page.keyboard.press("Equal");
  await page.keyboard.up("Control");
  assert.equal(await width(), largest);
  await page.click("#zoom-in");
  assert.equal(await width(), largest, "never larger than fits");
  await page.keyboard.down("Control");
  await page.keyboard.press("Minus");
  await page.keyboard.press("Minus");
  await page.keyboard.press("Minus");
  await page.keyboard.up("Control");
  assert.equal(await width(), 640, "never smaller than one step");
  assert.deepEqual(page.errors, []);
  await page.close();
}

run(async (browser) => {
  const { page: file } = settings();
  await thePictureSteps(browser, file);
  await aTapGivesTheSameRunAsItsKey(browser, file);
  await aReaderHearsThePassageChoosesAndHearsTheFeedback(browser, file);
  await everyScreenPassesAxe(browser, file);
});
