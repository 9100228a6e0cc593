// "Save a page with these passages": the page written again, the same program with other
// passages inside in place of its own, for a teacher to hand out. The page as it came is
// taken before anything on it changes, and only the element of its files is written anew.
const zorvinHandout = (() => {
  const original = "<!DOCTYPE html>\n" + document.documentElement.outerHTML;
  // Written in two parts, so that this script does not hold the element's opening itself.
  const OPEN = "<" + 'script type="application/json" id="zorvin-files">';
  const CLOSE = "</script>";
  const PASSAGE = /\.txt$/i;

  function base64(bytes) {
    let bin = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(bin);
  }

  // The page with files ({name, data}) as its passages; its support files stay.
  function pageWith(files) {
    const from = original.indexOf(OPEN) + OPEN.length;
    const to = original.indexOf(CLOSE, from);
    const kept = JSON.parse(original.slice(from, to));
    const out = {};
    for (const [key, value] of Object.entries(kept)) {
      if (!key.startsWith("passages/")) {
        out[key] = value;
      }
    }
    for (const f of files) {
      out["passages/" + f.name] = base64(f.data);
    }
    // No "<" in the element's text, so that nothing in it can end the element.
    const json = JSON.stringify(out).replace(/</g, "\\u003c");
    return original.slice(0, from) + json + original.slice(to);
  }

  const stem = (name) => name.replace(/\.[^.]*$/, "");

  // The files that can go in (each passage that loads, with its dictionary beside it when
  // checked, and the dictionaries of those passages that can be read) and the others as
  // {name, reason}.
  function sortOut(m, files) {
    const kept = [];
    const refused = [];
    const passages = files.filter((f) => PASSAGE.test(f.name));
    for (const p of passages) {
      const dictionaries = files.filter((f) => !PASSAGE.test(f.name) && stem(f.name) === stem(p.name));
      const result = zorvinTools.check(m, [p, ...dictionaries], p.name);
      if (!result.usable) {
        const error = result.findings.find((f) => f.kind === "error");
        refused.push({
          name: p.name,
          reason: error ? (error.line ? `line ${error.line}: ` : "") + error.message : result.verdict,
        });
        continue;
      }
      kept.push(p);
      for (const d of dictionaries) {
        const read = zorvinTools.check(m, [d], d.name);
        if (read.usable) {
          kept.push(d);
        } else {
          refused.push({ name: d.name, reason: read.verdict });
        }
      }
    }
    return { kept, refused, passages: kept.filter((f) => PASSAGE.test(f.name)).length };
  }

  // Writes the page with the usable ones of files as name.html to the downloads: the result
  // of sortOut, and the file name (none when no passage could go in).
  function save(m, files, name) {
    const sorted = sortOut(m, files);
    if (sorted.passages === 0) {
      return { ...sorted, file: null };
    }
    const file = zorvinFileName(name, "zorvin-class", ".html");
    zorvinDownload(file, pageWith(sorted.kept), "text/html");
    return { ...sorted, file };
  }

  return { pageWith, sortOut, save };
})();
