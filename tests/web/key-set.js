// The page's keyboard table against the program's one set of named keys: every key the page
// hands on is a key of the set, and each key of the set that a browser names comes as that
// key's codes (or, for the few the page leaves to the browser, not at all).
// usage: node key-set.js KEY_SET_JSON_PROGRAM
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const set = JSON.parse(execFileSync(process.argv[2], { encoding: "utf8" }));
const source = fs.readFileSync(path.join(__dirname, "../../src/displays/web/page/keys.js"), "utf8");
const { codesOf, names } = vm.runInNewContext(source + "\nzorvinKeys;");

const codesOfKey = (k) => (k.extended ? [0, k.code] : [k.code]);
const event = (name) => ({ key: name, ctrlKey: false, metaKey: false, altKey: false, isComposing: false });
const pageCodes = (name) => {
  const got = codesOf(event(name));
  return got === null ? null : [...got];  // an array of the script's own realm
};
const same = (a, b) => a.length === b.length && a.every((c, i) => c === b[i]);

// What a browser calls the keys whose names differ from the program's.
const BROWSER_NAME = {
  Esc: "Escape", Space: " ", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft",
  Right: "ArrowRight", PgUp: "PageUp", PgDn: "PageDown",
};
// The browser keeps these for itself (full screen, its developer tools).
const LEFT_TO_BROWSER = new Set(["F11", "F12"]);

assert.ok(set.length > 20, "the set came out empty");
let failures = 0;
const check = (ok, message) => {
  if (!ok) {
    failures += 1;
    console.error("not ok: " + message);
  }
};
for (const name of names) {
  const codes = pageCodes(name);
  check(codes !== null && set.some((k) => same(codesOfKey(k), codes)),
        `the page's ${name} gives ${JSON.stringify(codes)}, no key of the set`);
}
for (const k of set) {
  const name = BROWSER_NAME[k.name] ?? k.name;
  const expected = LEFT_TO_BROWSER.has(k.name) ? null : codesOfKey(k);
  check(JSON.stringify(pageCodes(name)) === JSON.stringify(expected),
        `${k.name} (the browser's "${name}") gives ${JSON.stringify(pageCodes(name))}, ` +
        `not ${JSON.stringify(expected)}`);
}
const checked = names.length + set.length;
console.log(`${checked - failures} passed, ${failures} failed`);
process.exitCode = failures === 0 ? 0 : 1;
