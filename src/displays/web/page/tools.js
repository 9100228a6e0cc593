// The teacher's tools of the native program, compiled into the page with the drill: the
// checker, the conversion between the two forms of a passage, and the report of results
// files. Files go into the module's folder /work under their own names, so that every remark
// names them as the teacher knows them. Called by hand rather than through ccall, which would
// wait for a suspended drill to finish. The report runs in a module of its own (module()),
// built without the drill's pausing, which would make it many times slower.
const zorvinTools = (() => {
  const WORK = "/work";
  let toolsModule = null;

  // Bytes stored gzip-compressed and in base64 in the page's element id.
  async function unpacked(id) {
    const bin = atob(document.getElementById(id).textContent.trim());
    const bytes = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; ++i) {
      bytes[i] = bin.charCodeAt(i);
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The report's module, made on the first call and kept: a promise of it.
  function module() {
    if (toolsModule === null) {
      toolsModule = (async () => {
        const script = document.createElement("script");
        script.textContent = new TextDecoder().decode(await unpacked("zorvin-tools-module"));
        document.head.appendChild(script);
        return createZorvinTools({
          wasmBinary: await unpacked("zorvin-tools-wasm"),
          print: console.log,
          printErr: console.warn,
        });
      })();
    }
    return toolsModule;
  }

  function folder(fs, path) {
    try {
      fs.mkdir(path);
    } catch (e) {
      // there already
    }
  }

  // Empties /work and puts files ({name, data}) into it.
  function put(m, files) {
    const fs = m.FS;
    folder(fs, WORK);
    const empty = (dir) => {
      for (const name of fs.readdir(dir)) {
        if (name === "." || name === "..") {
          continue;
        }
        const path = dir + "/" + name;
        if (fs.isDir(fs.stat(path).mode)) {
          empty(path);
          fs.rmdir(path);
        } else {
          fs.unlink(path);
        }
      }
    };
    empty(WORK);
    for (const f of files) {
      // The folder holds the caller's bytes, not a copy: the tools only read them.
      fs.writeFile(WORK + "/" + f.name, f.data, { canOwn: true });
    }
  }

  // The C string at at in the module's memory, found by its end and decoded at once: the
  // runtime's UTF8ToString looks for the end byte by byte in JavaScript, which for a
  // report's megabytes takes longer than the decoding.
  function heapText(m, at) {
    const heap = m.HEAPU8;
    return new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at)));
  }

  // fn(...C strings, ...numbers) of the module, its JSON answer parsed: {code, out, err}.
  function call(m, fn, strings, numbers) {
    const held = strings.map((s) => {
      const bytes = new TextEncoder().encode(s);
      const at = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, at);
      m.HEAPU8[at + bytes.length] = 0;
      return at;
    });
    try {
      return JSON.parse(heapText(m, m[fn](...held, ...(numbers || []))));
    } finally {
      held.forEach((at) => m._free(at));
    }
  }

  // The checker's findings on the file name among files (its dictionary beside it):
  // {usable, verdict, findings: [{kind, line, column, message}]}, as --check reports them.
  function check(m, files, name) {
    // The page's own checker, the one its load buttons use; the dictionaries first, so that
    // the passage finds them beside it.
    m._zorvin_check_forget();
    for (const f of files.filter((f) => f.name !== name)) {
      zorvinCheck.checkFile(m, f.name, f.data);
    }
    return zorvinCheck.checkFile(m, name, files.find((f) => f.name === name).data);
  }

  // A passage or dictionary in UTF-8 reading order, as --convert writes it from code page 862:
  // {data} or {error}. A file in reading order is put into code page 862 first, so that what
  // comes out is what the drill reads.
  function readingForm(m, name, data) {
    put(m, [{ name, data }]);
    const fs = m.FS;
    folder(fs, WORK + "/v");
    folder(fs, WORK + "/r");
    // The module's memory file system gives a written file the mode of a umask of its own.
    const written = (path) => {
      fs.chmod(WORK + "/" + path, 0o644);
      return fs.readFile(WORK + "/" + path);
    };
    let r = call(m, "_zorvin_convert", [name, "v/" + name]);
    if (r.code !== 0) {
      return { error: r.err };
    }
    if (/ in UTF-8 \(reading order\)\s*$/.test(r.err)) {
      return { data: written("v/" + name) };
    }
    written("v/" + name);
    r = call(m, "_zorvin_convert", ["v/" + name, "r/" + name]);
    if (r.code !== 0) {
      return { error: r.err };
    }
    return { data: written("r/" + name) };
  }

  // The report of results files ({name, data}), as --report (csv: --report --csv) gives it:
  // {code, out, err}, by m, the report's module (module()). Files of one name are told apart
  // by a number.
  function report(m, files, csv) {
    const seen = new Set();
    const named = files.map((f) => {
      const plain = /^\.*$/.test(f.name) ? "results.jsonl" : f.name.replace(/[/\u0000]/g, "_");
      let name = plain;
      for (let n = 2; seen.has(name); ++n) {
        name = plain.replace(/(\.[^.]*)?$/, ` (${n})$1`);
      }
      seen.add(name);
      return { name, data: f.data };
    });
    put(m, named);
    const r = call(m, "_zorvin_report", [named.map((f) => f.name).join("\n")], [csv ? 1 : 0]);
    // The report's text lies beside the answer in the module's memory; the mark of order that
    // begins the CSV (for spreadsheets) is its own, to keep.
    const bytes = m.HEAPU8.subarray(r.outAt, r.outAt + r.outSize);
    const out = new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);
    return { code: r.code, out, err: r.err };
  }

  return { check, readingForm, report, module, put, call };
})();
