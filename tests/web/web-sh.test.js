// scripts/web.sh checks every file that would go into the page with the program's checker
// before it builds anything: a folder holding a passage that cannot be used stops it, naming
// each such file with the checker's first reason, and builds no page; warnings are printed
// and do not stop it.
"use strict";
const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const WEB_SH = path.resolve(__dirname, "..", "..", "scripts", "web.sh");

function webSh(zorvin, build, args) {
  const r = childProcess.spawnSync("bash", [WEB_SH, ...args], {
    encoding: "utf8",
    env: { ...process.env, ZORVIN_CHECKER: zorvin, ZORVIN_WEB_BUILD: build },
    timeout: 120000,
  });
  return { code: r.status, out: r.stdout + r.stderr };
}

// The native checker's first error line on a file, named from inside its folder.
function firstError(zorvin, folder, name) {
  const arg = name.startsWith("-") ? "./" + name : name;
  const r = childProcess.spawnSync(zorvin, ["--check", arg], { cwd: folder, encoding: "utf8" });
  return r.stdout.split("\n").find((l) => l.includes(": error: "));
}

function main() {
  const [, program, content] = process.argv.slice(2);
  assert.ok(program && content, "usage: node web-sh.test.js PAGE.html ZORVIN CONTENT_DIR");
  const zorvin = path.resolve(program);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zorvin-web-sh-"));
  const build = path.join(scratch, "build");
  const sample = (n) => fs.readFileSync(path.join(content, "passages", n));
  const cases = [
    {
      what: "the sample passages",
      files: Object.fromEntries(fs.readdirSync(path.join(content, "passages")).map((n) => [n, sample(n)])),
      code: 0,
      refused: [],
      warned: [],
    },
    {
      what: "a good passage without its dictionary, three that cannot be used, other files",
      files: {
        "GOOD.TXT": sample("GINA.TXT"),
        "NOEND.TXT": Buffer.from("a title\r\ntext [1]gap[] without an end mark\r\n"),
        "EMPTY.txt": Buffer.alloc(0),
        "-DASH.TXT": Buffer.from("a title\r\n^^^\r\n"),
        "notes.doc": Buffer.from("not a passage, not checked"),
      },
      code: 1,
      refused: ["NOEND.TXT", "EMPTY.txt", "-DASH.TXT"],
      warned: ["GOOD.TXT"],
    },
    {
      what: "no passage at all",
      files: { "GOOD.MIL": sample("GINA.MIL"), "notes.doc": Buffer.from("x") },
      code: 1,
      refused: [],
      warned: [],
      says: /holds no passage file/,
    },
  ];
  for (const [i, c] of cases.entries()) {
    const folder = path.join(scratch, "folder" + i);
    fs.mkdirSync(folder);
    for (const [name, bytes] of Object.entries(c.files)) {
      fs.writeFileSync(path.join(folder, name), bytes);
    }
    // Checking only, and (for a folder that stops it) the whole build, which must stop before
    // it has built anything.
    for (const args of [["--check-only", folder]].concat(c.code !== 0 ? [[folder]] : [])) {
      const { code, out } = webSh(zorvin, build, args);
      const context = `${c.what}, web.sh ${args.join(" ")}:\n${out}`;
      assert.equal(code, c.code, context);
      for (const name of c.refused) {
        const line = firstError(zorvin, folder, name);
        assert.ok(line, `the checker finds no error in ${name}`);
        assert.ok(out.split("\n").includes(line), `${name} is not named with its reason: ${context}`);
      }
      for (const name of c.warned) {
        assert.match(out, new RegExp("^" + name + ":\\d+: warning: ", "m"), context);
      }
      assert.doesNotMatch(out, /notes\.doc/, context);
      if (c.refused.length > 0) {
        const total = Object.keys(c.files).filter((n) => /\.(txt|mil)$/i.test(n)).length;
        assert.match(out, new RegExp(`${c.refused.length} of ${total} files .* cannot be used`), context);
      }
      if (c.says) {
        assert.match(out, c.says, context);
      }
      assert.equal(fs.existsSync(build), false, "a page was built: " + context);
    }
  }
  fs.rmSync(scratch, { recursive: true, force: true });
}

try {
  main();
  console.log("1 passed, 0 failed");
} catch (e) {
  console.error(e && e.stack ? e.stack : e);
  console.log("0 passed, 1 failed");
  process.exit(1);
}
