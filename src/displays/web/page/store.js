// The teacher's own passage and dictionary files, chosen from disk and kept in the browser's
// IndexedDB for the next visit. Only files named NAME.TXT or NAME.MIL are taken, under their
// plain names; anything else in a chosen folder is left out, and the page tells which.
const zorvinStore = (() => {
  const DB = "zorvin";
  const FILES = "files";
  const NAME = /^[^./\\][^/\\]*\.(txt|mil)$/i;
  // Far above any passage; keeps a wrong pick (a film, a disk image) out of the browser.
  const MAX_BYTES = 1 << 20;

  function open() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open(DB, 1);
      req.onupgradeneeded = () => req.result.createObjectStore(FILES, { keyPath: "name" });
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

  // The record that keeps the files left out of the last choice; no file's name starts with
  // a dot, so it cannot stand in the way of one.
  const LEFT_OUT = ".left-out";

  // The stored files as {name, data: Uint8Array} and the files left out of the choice that
  // stored them as {name, reason}; none when storage is not available.
  async function load() {
    let db;
    try {
      db = await open();
    } catch (e) {
      return { files: [], leftOut: [] };
    }
    const tx = db.transaction(FILES, "readonly");
    const req = tx.objectStore(FILES).getAll();
    await done(tx);
    db.close();
    const files = [];
    let leftOut = [];
    for (const f of req.result) {
      if (f.name === LEFT_OUT) {
        leftOut = f.leftOut;
      } else if (NAME.test(f.name)) {
        files.push({ name: f.name, data: new Uint8Array(f.data) });
      }
    }
    return { files, leftOut };
  }

  // The files of a FileList that may be passages or dictionaries, read, and the others with
  // the reason each is left out. A file too large is not read at all.
  async function pick(fileList) {
    const taken = [];
    const leftOut = [];
    const seen = new Set();
    for (const file of fileList) {
      const name = file.name;
      if (!NAME.test(name)) {
        leftOut.push({ name, reason: "not a passage or a dictionary (a name ending in .TXT or .MIL)" });
      } else if (file.size > MAX_BYTES) {
        leftOut.push({
          name,
          reason: `too large: ${file.size} bytes, far more than any passage (at most ${MAX_BYTES})`,
        });
      } else if (seen.has(name.toUpperCase())) {
        leftOut.push({ name, reason: "a file of the same name was chosen already" });
      } else {
        seen.add(name.toUpperCase());
        taken.push({ name, data: new Uint8Array(await file.arrayBuffer()) });
      }
    }
    return { taken, leftOut };
  }

  // Replaces the stored files with these, and keeps the list of those left out beside them.
  async function keep(files, leftOut) {
    const db = await open();
    const tx = db.transaction(FILES, "readwrite");
    const store = tx.objectStore(FILES);
    store.clear();
    for (const f of files) {
      store.put({ name: f.name, data: f.data.buffer });
    }
    store.put({ name: LEFT_OUT, leftOut });
    await done(tx);
    db.close();
  }

  async function clear() {
    const db = await open();
    const tx = db.transaction(FILES, "readwrite");
    tx.objectStore(FILES).clear();
    await done(tx);
    db.close();
  }

  return { load, pick, keep, clear };
})();
