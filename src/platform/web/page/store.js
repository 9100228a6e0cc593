// The teacher's own passage and dictionary files, chosen from disk and kept in the browser's
// IndexedDB for the next visit. Only files named NAME.TXT or NAME.MIL are taken, under their
// plain names; anything else in a chosen folder is left out.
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

  // Every stored file as {name, data: Uint8Array}; none when storage is not available.
  async function load() {
    let db;
    try {
      db = await open();
    } catch (e) {
      return [];
    }
    const tx = db.transaction(FILES, "readonly");
    const req = tx.objectStore(FILES).getAll();
    await done(tx);
    db.close();
    return req.result.map((f) => ({ name: f.name, data: new Uint8Array(f.data) }));
  }

  // Replaces the stored files with the usable ones of a FileList. Gives the names taken and
  // those left out (with the reason), and stores nothing when no passage is among them.
  async function replace(fileList) {
    const taken = [];
    const skipped = [];
    const seen = new Set();
    for (const file of fileList) {
      const name = file.name;
      if (!NAME.test(name)) {
        skipped.push(name);
      } else if (file.size > MAX_BYTES) {
        skipped.push(name + " (" + file.size + " bytes)");
      } else if (seen.has(name.toUpperCase())) {
        skipped.push(name + " (twice)");
      } else {
        seen.add(name.toUpperCase());
        taken.push({ name, data: new Uint8Array(await file.arrayBuffer()) });
      }
    }
    if (!taken.some((f) => /\.txt$/i.test(f.name))) {
      return { taken: [], skipped };
    }
    const db = await open();
    const tx = db.transaction(FILES, "readwrite");
    const store = tx.objectStore(FILES);
    store.clear();
    for (const f of taken) {
      store.put({ name: f.name, data: f.data.buffer });
    }
    await done(tx);
    db.close();
    return { taken: taken.map((f) => f.name), skipped };
  }

  async function clear() {
    const db = await open();
    const tx = db.transaction(FILES, "readwrite");
    tx.objectStore(FILES).clear();
    await done(tx);
    db.close();
  }

  return { load, replace, clear };
})();
