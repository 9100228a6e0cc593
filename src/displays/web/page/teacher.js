// The teacher's view: a passage written or opened in reading order and checked as it is
// typed, tried in the drill, saved as --convert writes it; a page with these passages to hand
// out; the report of the class's results files. All of it is the native program's own code
// (zorvinTools), so the page says what --check, --convert and --report say.
const zorvinTeacher = (() => {
  const EDITOR = "zorvin-editor"; // this tab's editor, kept over a reload (Try it)
  const TRY = "zorvin-try"; // the files being tried
  const OPEN = "zorvin-teacher-open"; // back to the view when the trial ends
  const CHECK_AFTER_MS = 150;
  const PASSAGE = /\.txt$/i;

  const $ = (id) => document.getElementById(id);
  const panel = $("teacher");
  const editor = $("editor");
  const nameField = $("editor-name");
  const findingsList = $("findings");
  const utf8 = new TextEncoder();
  let dictionary = null; // {name, data}: the passage's dictionary as opened
  let results = []; // the results files opened, {name, data}
  let checkTimer = 0;

  const ready = () => zorvinHost.whenReady;
  const stem = (name) => name.replace(/\.[^.]*$/, "");
  const toBase64 = (bytes) => {
    let bin = "";
    for (const b of bytes) {
      bin += String.fromCharCode(b);
    }
    return btoa(bin);
  };
  const fromBase64 = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));

  function passageName() {
    return zorvinFileName(nameField.value, "NEW.TXT", ".TXT");
  }

  // The passage as it stands and its dictionary, named after it.
  function editedFiles() {
    const name = passageName();
    const files = [{ name, data: utf8.encode(editor.value) }];
    if (dictionary) {
      files.push({ name: stem(name) + ".MIL", data: dictionary.data });
    }
    return files;
  }

  function keep() {
    const state = {
      name: nameField.value,
      text: editor.value,
      dictionary: dictionary && { name: dictionary.name, data: toBase64(dictionary.data) },
    };
    try {
      sessionStorage.setItem(EDITOR, JSON.stringify(state));
    } catch (e) {
      // a passage too large to keep over a reload is still in the editor
    }
  }

  function restore() {
    const kept = sessionStorage.getItem(EDITOR);
    if (kept === null) {
      return;
    }
    const state = JSON.parse(kept);
    nameField.value = state.name;
    editor.value = state.text;
    dictionary = state.dictionary && { name: state.dictionary.name, data: fromBase64(state.dictionary.data) };
  }

  function say(element, lines) {
    element.replaceChildren(
      ...[].concat(lines).map((text) => {
        const line = document.createElement("div");
        line.dir = "auto";
        line.textContent = text;
        return line;
      }),
    );
  }

  function showDictionary() {
    $("editor-dictionary").textContent = dictionary
      ? `Dictionary: ${dictionary.name} (${dictionary.data.length} bytes), ` +
        `tried and handed out with the passage as ${stem(passageName())}.MIL`
      : "";
  }

  // Puts the cursor on line n (1-based) of the editor.
  function goToLine(n) {
    const lines = editor.value.split("\n");
    let at = 0;
    for (let i = 0; i < n - 1 && i < lines.length; ++i) {
      at += lines[i].length + 1;
    }
    editor.focus();
    editor.setSelectionRange(at, at + (lines[n - 1] || "").length);
  }

  // Line numbers beside the editor, each line with a finding marked by its kind.
  let marked = new Map();
  function drawGutter() {
    const gutter = $("gutter");
    const count = editor.value.split("\n").length;
    const rows = [];
    for (let n = 1; n <= count; ++n) {
      const kind = marked.get(n);
      const row = document.createElement("span");
      row.textContent = (kind ? (kind === "error" ? "✖ " : "▲ ") : "") + n + "\n";
      if (kind) {
        row.className = kind;
      }
      rows.push(row);
    }
    gutter.replaceChildren(...rows);
    gutter.scrollTop = editor.scrollTop;
  }

  async function checkNow() {
    const m = await ready();
    if (editor.value.trim() === "") {
      // Nothing written yet: nothing to find.
      marked = new Map();
      findingsList.replaceChildren();
      drawGutter();
      $("editor-verdict").replaceChildren();
      return { usable: false, verdict: "empty", findings: [] };
    }
    const result = zorvinTools.check(m, editedFiles(), passageName());
    findingsList.replaceChildren(
      ...result.findings
        .filter((f) => f.kind !== "encoding")
        .map((f) => {
          const item = document.createElement("li");
          item.className = f.kind;
          item.dataset.line = f.line;
          item.dir = "auto";
          const where = f.line > 0 ? `line ${f.line}${f.column > 0 ? ":" + f.column : ""}: ` : "";
          item.textContent = `${where}${f.kind}: ${f.message}`;
          if (f.line > 0) {
            item.addEventListener("click", () => goToLine(f.line));
          }
          return item;
        }),
    );
    marked = new Map();
    for (const f of result.findings) {
      if (f.line > 0 && (f.kind === "error" || f.kind === "warning") && marked.get(f.line) !== "error") {
        marked.set(f.line, f.kind);
      }
    }
    drawGutter();
    say($("editor-verdict"), passageName() + ": " + result.verdict);
    return result;
  }

  function changed() {
    keep();
    drawGutter();
    clearTimeout(checkTimer);
    checkTimer = setTimeout(checkNow, CHECK_AFTER_MS);
  }

  async function openFiles(list) {
    const m = await ready();
    const files = await Promise.all(
      Array.from(list, async (f) => ({ name: f.name, data: new Uint8Array(await f.arrayBuffer()) })),
    );
    const passage = files.find((f) => PASSAGE.test(f.name));
    const dict = files.find(
      (f) => !PASSAGE.test(f.name) && (!passage || stem(f.name) === stem(passage.name)),
    );
    if (passage) {
      const reading = zorvinTools.readingForm(m, passage.name, passage.data);
      if (reading.error !== undefined) {
        say($("editor-verdict"), [passage.name + ": cannot be opened:"].concat(reading.error.split("\n")));
        return;
      }
      editor.value = new TextDecoder().decode(reading.data).replace(/^\uFEFF/, "");
      nameField.value = passage.name;
      dictionary = null;
    }
    if (dict) {
      dictionary = dict;
    }
    showDictionary();
    changed();
  }

  // Saves the passage as --convert writes it from code page 862: UTF-8, reading order.
  async function save() {
    const m = await ready();
    const name = passageName();
    const reading = zorvinTools.readingForm(m, name, utf8.encode(editor.value));
    if (reading.error !== undefined) {
      say($("editor-verdict"), [name + ": not saved:"].concat(reading.error.split("\n").filter(Boolean)));
      return;
    }
    zorvinDownload(name, reading.data, "text/plain; charset=utf-8");
  }

  // Runs the drill on the passage as it stands: the page starts again with it alone, and comes
  // back here when the drill ends.
  async function tryIt() {
    const result = await checkNow();
    if (!result.usable) {
      say($("editor-verdict"), [
        "אי אפשר לנסות את הקטע לפני שמתקנים את השגיאות",
        `${passageName()} cannot be tried: ${result.verdict}`,
      ]);
      return;
    }
    keep();
    const files = editedFiles().map((f) => ({ name: f.name, data: toBase64(f.data) }));
    sessionStorage.setItem(TRY, JSON.stringify(files));
    location.reload();
  }

  // The files of a trial, for the drill to run instead of any other passages; null when none.
  function trialFiles() {
    const kept = sessionStorage.getItem(TRY);
    return kept === null ? null : JSON.parse(kept).map((f) => ({ name: f.name, data: fromBase64(f.data) }));
  }

  // The drill has ended: a trial goes back to the editor (true), anything else is not ours.
  function trialEnded() {
    if (sessionStorage.getItem(TRY) === null) {
      return false;
    }
    sessionStorage.removeItem(TRY);
    sessionStorage.setItem(OPEN, "1");
    location.reload();
    return true;
  }

  // The passages a page or package is made of: the drill's, with the editor's in its place.
  function handOutFiles() {
    const files = zorvinHost.passageFiles().slice();
    if (editor.value.trim() !== "") {
      for (const f of editedFiles()) {
        const same = files.findIndex((g) => g.name.toUpperCase() === f.name.toUpperCase());
        files.splice(same < 0 ? files.length : same, same < 0 ? 0 : 1, f);
      }
    }
    return files;
  }

  async function savePage() {
    const m = await ready();
    const files = handOutFiles();
    const saved = zorvinHandout.save(m, files, $("page-name").value);
    const lines = [];
    if (saved.file === null) {
      lines.push("לא נשמר: אין קטע שאפשר להשתמש בו", "Not saved: no passage can be used");
    } else {
      const n = saved.passages;
      lines.push(
        n === 1 ? `${saved.file}: קטע אחד` : `${saved.file}: ${n} קטעים`,
        `${saved.file}: ${n} ${n === 1 ? "passage" : "passages"}`,
      );
    }
    // Those the checker kept out when they were loaded, then those refused now.
    for (const r of zorvinHost.leftOutFiles().concat(saved.refused)) {
      lines.push(`left out: ${r.name}: ${r.reason}`);
    }
    say($("page-status"), lines);
    return saved;
  }

  async function showReport() {
    const m = await zorvinTools.module();
    const r = zorvinTools.report(m, results, false);
    $("report-warnings").textContent = r.err;
    $("report").textContent = r.out;
    $("report-csv").disabled = results.length === 0;
    return r;
  }

  async function downloadCsv() {
    const m = await zorvinTools.module();
    const r = zorvinTools.report(m, results, true);
    zorvinDownload("report.csv", utf8.encode(r.out), "text/csv; charset=utf-8");
  }

  function show() {
    panel.hidden = false;
    editor.focus();
    checkNow();
  }

  $("open-teacher").addEventListener("click", show);
  $("teacher-close").addEventListener("click", () => {
    panel.hidden = true;
  });
  editor.addEventListener("input", changed);
  editor.addEventListener("scroll", () => {
    $("gutter").scrollTop = editor.scrollTop;
  });
  nameField.addEventListener("input", () => {
    showDictionary();
    changed();
  });
  $("editor-new").addEventListener("click", () => {
    editor.value = "";
    nameField.value = "NEW.TXT";
    dictionary = null;
    showDictionary();
    changed();
  });
  $("editor-open").addEventListener("click", () => $("editor-input").click());
  $("editor-input").addEventListener("change", async (event) => {
    await openFiles(event.target.files);
    event.target.value = "";
  });
  $("editor-save").addEventListener("click", save);
  $("editor-try").addEventListener("click", tryIt);
  $("save-page").addEventListener("click", savePage);
  $("report-open").addEventListener("click", () => $("report-input").click());
  $("report-input").addEventListener("change", async (event) => {
    results = await Promise.all(
      Array.from(event.target.files, async (f) => ({
        name: f.name,
        data: new Uint8Array(await f.arrayBuffer()),
      })),
    );
    event.target.value = "";
    await showReport();
  });
  $("report-csv").addEventListener("click", downloadCsv);

  restore();
  showDictionary();
  if (trialFiles() !== null) {
    say($("pupil-status"), [
      `ניסיון של ${passageName()}: בסוף התרגול חוזרים לעורך`,
      `Trying ${passageName()}: the editor comes back when the drill ends`,
    ]);
  } else if (sessionStorage.getItem(OPEN) !== null) {
    sessionStorage.removeItem(OPEN);
    // Once the host, loaded after this, is there.
    setTimeout(show, 0);
  }

  return {
    ready,
    handOutFiles,
    isOpen: () => !panel.hidden,
    trialFiles,
    trialEnded,
    checkNow,
    savePage,
    showReport,
  };
})();
