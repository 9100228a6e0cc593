// The teachers' checker, compiled into the page with the drill: every passage and dictionary
// goes through it before the drill may see it, and the start screen lists the files left out
// with the checker's first reason.
const zorvinCheck = (() => {
  const PASSAGE = /\.txt$/i;
  // The start screen lists this many files left out and counts the rest.
  const MAX_LISTED = 12;
  // A file name is shown up to this many characters.
  const MAX_NAME = 80;

  const isPassage = (name) => PASSAGE.test(name);

  // The checker's findings on the file name with these bytes, as the native program's --check
  // gives them: {name, usable, verdict, findings: [{kind, line, column, message}]}. A
  // dictionary is checked as the lookup reads it; a passage finds the dictionaries checked
  // before it (since the last forget) beside it. Called by hand rather than through ccall,
  // which would wait for a suspended drill to finish.
  function checkFile(module, name, bytes) {
    const nameBytes = new TextEncoder().encode(name);
    const at = module._malloc(nameBytes.length + 1 + bytes.length);
    if (!at) {
      return {
        name,
        usable: false,
        verdict: "",
        findings: [{ kind: "error", line: 0, column: 0, message: "too large to check here" }],
      };
    }
    try {
      module.HEAPU8.set(nameBytes, at);
      module.HEAPU8[at + nameBytes.length] = 0;
      module.HEAPU8.set(bytes, at + nameBytes.length + 1);
      const json = module._zorvin_check_file(at, at + nameBytes.length + 1, bytes.length);
      return JSON.parse(module.UTF8ToString(json));
    } finally {
      module._free(at);
    }
  }

  // Why a file cannot be used, in the checker's words: its first error, at its line.
  function firstReason(result) {
    const error = result.findings.find((f) => f.kind === "error");
    if (error) {
      return (error.line > 0 ? `line ${error.line}: ` : "") + error.message;
    }
    return result.verdict || "cannot be used";
  }

  // The files the drill may have (each dictionary that can be read, each passage that loads)
  // and the others as {name, reason}. Dictionaries are checked first, so that a passage is
  // checked with its dictionary beside it.
  function sortOut(module, files) {
    module._zorvin_check_forget();
    const order = files.filter((f) => !isPassage(f.name)).concat(files.filter((f) => isPassage(f.name)));
    const kept = [];
    const refused = [];
    for (const f of order) {
      const result = checkFile(module, f.name, f.data);
      if (result.usable) {
        kept.push(f);
      } else {
        refused.push({ name: f.name, reason: firstReason(result) });
      }
    }
    return { kept, refused };
  }

  // A name as text that shows what it holds: control and direction characters written as
  // \u{...} (a name must not turn the line around it or hide part of itself), cut when long.
  function shownName(name) {
    const text = String(name).replace(
      /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g,
      (c) => "\\u{" + c.charCodeAt(0).toString(16).toUpperCase() + "}",
    );
    const chars = Array.from(text);
    return chars.length > MAX_NAME ? chars.slice(0, MAX_NAME).join("") + "…" : text;
  }

  function line(text, className) {
    const div = document.createElement("div");
    div.dir = "auto";
    div.textContent = text;
    if (className) {
      div.className = className;
    }
    return div;
  }

  // The start screen's lines on the files left out: a heading in Hebrew and English, then
  // "NAME: reason" for each, in the order of their names. Only ever text, never markup.
  function leftOutLines(leftOut) {
    if (leftOut.length === 0) {
      return [];
    }
    const n = leftOut.length;
    const lines =
      n === 1
        ? [line("קובץ אחד לא נטען:"), line("1 file left out:")]
        : [line(`${n} קבצים לא נטענו:`), line(`${n} files left out:`)];
    const sorted = [...leftOut].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    for (const f of sorted.slice(0, MAX_LISTED)) {
      const div = line("", "left-out");
      div.dir = "ltr";
      const name = document.createElement("bdi");
      name.textContent = shownName(f.name);
      div.append(name, ": " + f.reason);
      lines.push(div);
    }
    if (n > MAX_LISTED) {
      lines.push(line(`… and ${n - MAX_LISTED} more`, "left-out"));
    }
    return lines;
  }

  return { isPassage, checkFile, firstReason, sortOut, leftOutLines, line };
})();
