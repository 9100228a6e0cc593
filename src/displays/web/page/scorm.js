// "Save as a learning-platform package (SCORM 1.2)": a zip holding the page with these
// passages inside (the same page "Save a page with these passages" writes) and the manifest
// that the native program writes for them, one item per passage. The zip is made by fflate
// with one fixed time and order, so that the same passages give the same bytes.
const zorvinScorm = (() => {
  const $ = (id) => document.getElementById(id);
  // 1980-01-01 00:00 where the page runs: the zip format's first day, the same fields in
  // every time zone.
  const FIXED_TIME = new Date(1980, 0, 1, 0, 0, 0);
  const LEVEL = 9;

  // The pass mark typed: null for none, undefined for one that is not 0 to 100.
  function masteryOf(text) {
    const typed = String(text).trim();
    if (typed === "") {
      return null;
    }
    return /^\d{1,3}$/.test(typed) && Number(typed) <= 100 ? Number(typed) : undefined;
  }

  // The package of the usable ones of files: {kept, refused, passages, zip (null when none
  // could be made), error}.
  function packageOf(m, files, name, mastery) {
    const sorted = zorvinHandout.sortOut(m, files);
    if (sorted.passages === 0) {
      return { ...sorted, zip: null, error: "" };
    }
    zorvinTools.put(m, sorted.kept);
    const passages = sorted.kept.filter((f) => /\.txt$/i.test(f.name)).map((f) => f.name);
    const choices = { passages, name, title: "", identifier: "", mastery };
    const answer = zorvinTools.call(m, "_zorvin_package_manifest", [JSON.stringify(choices)]);
    if (answer.code !== 0) {
      return { ...sorted, zip: null, error: answer.err };
    }
    const encode = (text) => new TextEncoder().encode(text);
    const zip = fflate.zipSync(
      {
        "imsmanifest.xml": encode(answer.out),
        "zorvin.html": encode(zorvinHandout.pageWith(sorted.kept)),
      },
      { level: LEVEL, mtime: FIXED_TIME },
    );
    return { ...sorted, zip, error: "" };
  }

  function say(lines) {
    $("package-status").replaceChildren(
      ...lines.map((text) => {
        const line = document.createElement("div");
        line.dir = "auto";
        line.textContent = text;
        return line;
      }),
    );
  }

  async function save() {
    const mastery = masteryOf($("package-mastery").value);
    if (mastery === undefined) {
      say(["ציון המעבר הוא מספר שלם מ-0 עד 100", "The pass mark is a whole number from 0 to 100"]);
      return null;
    }
    const m = await zorvinTeacher.ready();
    const typed = $("page-name").value.trim();
    const made = packageOf(m, zorvinTeacher.handOutFiles(), typed || "zorvin-class", mastery);
    const lines = [];
    if (made.zip === null) {
      lines.push("לא נשמר: אין קטע שאפשר להשתמש בו", "Not saved: no passage can be used");
      if (made.error !== "") {
        lines.push(made.error);
      }
    } else {
      const file = zorvinFileName(typed, "zorvin-class", ".zip");
      zorvinDownload(file, made.zip, "application/zip");
      const n = made.passages;
      lines.push(
        n === 1 ? `${file}: קטע אחד` : `${file}: ${n} קטעים`,
        `${file}: ${n} ${n === 1 ? "passage" : "passages"}`,
      );
    }
    for (const r of zorvinHost.leftOutFiles().concat(made.refused)) {
      lines.push(`left out: ${r.name}: ${r.reason}`);
    }
    say(lines);
    return made;
  }

  const button = $("save-package");
  if (button) {
    button.addEventListener("click", save);
  }
  return { masteryOf, packageOf, save };
})();
