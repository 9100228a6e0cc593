// The records of ended exercises, kept in the browser's IndexedDB: one entry per record under a
// key the browser counts up, so that two tabs of the page adding at the same moment lose none,
// and each entry is on disk (the transaction complete) before the drill goes on to its board.
const zorvinRecords = (() => {
  const DB = "zorvin-records";
  const RECORDS = "records";

  function open() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open(DB, 1);
      req.onupgradeneeded = () => req.result.createObjectStore(RECORDS, { autoIncrement: true });
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  function done(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }

  // line: one JSON record, without its line end.
  async function add(line) {
    const db = await open();
    try {
      const tx = db.transaction(RECORDS, "readwrite", { durability: "strict" });
      tx.objectStore(RECORDS).add(line);
      await done(tx);
    } finally {
      db.close();
    }
  }

  // Every record kept, in the order they were added.
  async function all() {
    const db = await open();
    try {
      const tx = db.transaction(RECORDS, "readonly");
      const req = tx.objectStore(RECORDS).getAll();
      await done(tx);
      return req.result;
    } finally {
      db.close();
    }
  }

  function pupilOf(line) {
    try {
      return JSON.parse(line).pupil;
    } catch (e) {
      return undefined;
    }
  }

  // A results file (JSON Lines, as --results writes) of the records of pupil (of those with no
  // name, when pupil is empty: on a shared computer, a pupil gets no one else's).
  async function resultsFile(pupil) {
    const lines = (await all()).filter((l) => pupilOf(l) === pupil);
    return { count: lines.length, text: lines.map((l) => l + "\n").join("") };
  }

  return { add, all, resultsFile };
})();

// Hands a file to the browser's downloads, as a link with a name would.
function zorvinDownload(name, data, type) {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// A name for a downloaded file from what a person typed: no folder, no control character.
function zorvinFileName(typed, fallback, extension) {
  let name = String(typed || "")
    .replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, "")
    .trim()
    .replace(/^\.+/, "");
  if (name === "") {
    name = fallback;
  }
  return name.toLowerCase().endsWith(extension.toLowerCase()) ? name : name + extension;
}
