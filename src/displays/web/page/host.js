// The page around the drill: the start screen (which gives the page the keyboard and the
// browser's permission to sound), the keyboard queue, timers, WebAudio tones and the canvas.
// The compiled core calls the host's methods through Module.zorvinHost; each time it waits for
// a key or sleeps it awaits here, so the page stays responsive and an idle drill costs no CPU.
//
// With "?test" in the address the page runs for the browser tests: time is virtual (delays
// and tones end at once and advance a clock, as the headless display does), nothing sounds,
// the blink stands still, and a key test that finds nothing twice in a row waits for a key,
// so that a test can type each key exactly when the drill asks for one.
(() => {
  const WIDTH = 640;
  const HEIGHT = 400;
  // Keys typed ahead and not yet read; a held key cannot fill memory.
  const MAX_TYPED_AHEAD = 64;
  // The audio device is let go this long after the last tone, so that an idle page does not
  // keep the browser's audio thread running.
  const AUDIO_IDLE_MS = 500;
  const BELL_HZ = 800;
  const BELL_MS = 120;
  const VOLUME = 0.08;

  const testing = new URLSearchParams(location.search).has("test");
  const canvas = document.getElementById("screen");
  const ctx2d = canvas.getContext("2d", { alpha: false });
  ctx2d.fillStyle = "#000";
  ctx2d.fillRect(0, 0, WIDTH, HEIGHT);

  // The logs of what the drill asked for (for tests and figures) keep their last entries only:
  // a page left on the splash for a day must not fill the memory.
  const LOG_LENGTH = 10000;
  function remember(log, entry) {
    log.push(entry);
    if (log.length > LOG_LENGTH) {
      log.shift();
    }
  }

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // A turn of the event loop without the 4 ms floor of nested timers.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
  const nextTurn = () =>
    new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(0);
    });

  let audio = null;
  let audioIdle = 0;
  function sound(hz, ms) {
    if (testing || audio === null || hz <= 0 || ms <= 0) {
      return;
    }
    clearTimeout(audioIdle);
    if (audio.state === "suspended") {
      audio.resume();
    }
    audioIdle = setTimeout(() => audio.suspend(), ms + AUDIO_IDLE_MS);
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = "square";
    osc.frequency.value = hz;
    gain.gain.value = VOLUME;
    osc.connect(gain).connect(audio.destination);
    const at = audio.currentTime;
    osc.start(at);
    osc.stop(at + ms / 1000);
  }

  const host = {
    testing,
    module: null,
    queue: [],
    // The drill waits for a key and none is queued (what a test waits for before typing).
    waitingForKey: false,
    // How many key tests have found no key (a drill that polls for a key is ready for one).
    emptyKeyTests: 0,
    wake: null,
    virtualClock: 0,
    testBlinkMs: 0,
    tones: [],
    toneStarts: [],
    events: [],
    records: [],
    started: false,
    // The stored files have been looked up and the start screen tells which passages run.
    filesKnown: false,
    startedAt: 0,
    firstFrameAt: 0,
    lastPaintAt: 0,
    endedWith: null,
    blinkTimer: 0,

    type(codes) {
      if (this.queue.length + codes.length > MAX_TYPED_AHEAD) {
        return;
      }
      this.queue.push(...codes);
      if (this.wake) {
        const wake = this.wake;
        this.wake = null;
        wake();
      }
    },
    keyArrives() {
      return new Promise((resolve) => {
        this.wake = resolve;
      });
    },
    // The drill's waits are decided in the compiled core (its wait policy); what is left here
    // is what only JavaScript can do: await a key or a timer, and keep the virtual clock.
    takeKey() {
      return this.queue.length > 0 ? this.queue.shift() : -1;
    },
    // Until a key is typed (ms < 0), or at most ms milliseconds.
    async waitKey(ms) {
      if (this.queue.length > 0) {
        return;
      }
      if (ms < 0) {
        this.waitingForKey = true;
        await this.keyArrives();
        this.waitingForKey = false;
        return;
      }
      await Promise.race([this.keyArrives(), sleep(ms)]);
      this.wake = null;
      if (this.queue.length === 0) {
        ++this.emptyKeyTests;
      }
    },
    async sleep(ms) {
      if (testing) {
        this.virtualClock += Math.max(ms, 0);
        await nextTurn();
      } else {
        await sleep(ms);
      }
    },
    delay(ms) {
      remember(this.events, "delay " + ms);
    },
    tone(hz, ms) {
      remember(this.tones, [hz, ms]);
      remember(this.toneStarts, performance.now());
      remember(this.events, "tone " + hz + " " + ms);
      sound(hz, ms);
    },
    bell() {
      remember(this.events, "bell");
      sound(BELL_HZ, BELL_MS);
    },
    mode(columns) {
      remember(this.events, "mode " + columns);
      zorvinTouch.setColumns(columns);
    },
    // What the screen means (JSON from the core), for the screen-reader view and for taps.
    lastMeaning: null,
    meaning(json) {
      this.lastMeaning = JSON.parse(json);
      zorvinA11y.show(this.lastMeaning);
    },
    clockMs() {
      return testing ? this.virtualClock : Date.now() % 4294967296;
    },
    nowMs() {
      return testing ? this.testBlinkMs : performance.now();
    },
    paint(heap, rgba, x, y, w, h) {
      const image = ctx2d.createImageData(w, h);
      for (let row = 0; row < h; ++row) {
        const from = rgba + ((y + row) * WIDTH + x) * 4;
        image.data.set(heap.subarray(from, from + w * 4), row * w * 4);
      }
      ctx2d.putImageData(image, x, y);
      this.lastPaintAt = performance.now();
      if (!this.firstFrameAt) {
        this.firstFrameAt = this.lastPaintAt;
      }
    },
    blinking(any, msToChange) {
      clearTimeout(this.blinkTimer);
      this.blinkTimer = 0;
      if (any && !testing) {
        this.blinkTimer = setTimeout(() => this.module._zorvin_refresh(), msToChange + 1);
      }
    },
    // An ended exercise's record, as JSON, before its board: for the learning platform.
    exerciseEnded(json) {
      if (zorvinTeacher.trialFiles() !== null) {
        return;  // the teacher trying a passage: no grade of the pupil's
      }
      remember(this.records, zorvinLms.exerciseEnded(JSON.parse(json)));
    },
    // Kept before the drill goes on; a browser that cannot keep it never stops the pupil.
    recordsLost: 0,
    async keepRecord(line) {
      if (zorvinTeacher.trialFiles() !== null) {
        return;  // the teacher trying a passage
      }
      try {
        await zorvinRecords.add(zorvinLms.withErrors(line));
      } catch (e) {
        ++this.recordsLost;
        console.warn("zorvin: a result could not be kept: " + e);
      }
    },
    ended(code, report) {
      this.endedWith = { code, report };
      zorvinLms.finish();
      clearTimeout(this.blinkTimer);
      if (zorvinTeacher.trialEnded()) {
        return;
      }
      document.getElementById("ended-report").textContent = report;
      document.getElementById("ended").hidden = false;
    },

    // For the tests: the cells as the headless display dumps them, the canvas and a picture
    // of the cells drawn afresh (both 640x400 RGBA), and the codes of a key script token.
    dump() {
      return this.module.UTF8ToString(this.module._zorvin_dump());
    },
    canvasPixels() {
      return Array.from(ctx2d.getImageData(0, 0, WIDTH, HEIGHT).data);
    },
    freshPixels() {
      const at = this.module._zorvin_fresh_picture();
      return Array.from(this.module.HEAPU8.subarray(at, at + WIDTH * HEIGHT * 4));
    },
    keyGroup(token) {
      // By hand rather than through ccall, which waits for the suspended core to finish.
      const m = this.module;
      const bytes = new TextEncoder().encode(token);
      const at = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, at);
      m.HEAPU8[at + bytes.length] = 0;
      const text = m.UTF8ToString(m._zorvin_key_group(at));
      m._free(at);
      if (text.startsWith("!")) {
        throw new Error(text.slice(1));
      }
      return text.split(" ").map(Number);
    },
    refresh() {
      this.module._zorvin_refresh();
    },
    // The passages and dictionaries the drill runs (the teacher's stored ones, else the
    // built-in ones), those that the checker let through.
    passageFiles() {
      return usable;
    },
    // The files chosen but not given to the drill, as {name, reason}.
    leftOutFiles() {
      return leftOut;
    },
    audioState() {
      return audio === null ? "none" : audio.state;
    },
  };
  window.zorvinHost = host;

  // The picture in whole steps of device pixels, as large as the window allows, or the step
  // the pupil chose with the size buttons (never larger than fits).
  const controls = document.getElementById("controls");
  let chosenStep = 0;
  function largestStep() {
    const dpr = window.devicePixelRatio || 1;
    const height = innerHeight - (controls ? controls.offsetHeight : 0);
    return Math.max(1, Math.floor(Math.min((innerWidth * dpr) / WIDTH, (height * dpr) / HEIGHT)));
  }
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const step = chosenStep > 0 ? Math.min(chosenStep, largestStep()) : largestStep();
    canvas.style.width = (WIDTH * step) / dpr + "px";
    canvas.style.height = (HEIGHT * step) / dpr + "px";
    host.scaleStep = step;
  }
  host.zoom = (by) => {
    chosenStep = Math.min(Math.max(1, host.scaleStep + by), largestStep());
    fit();
  };
  addEventListener("resize", fit);
  fit();
  zorvinA11y.attach({ send: (codes) => host.type(codes) });
  zorvinTouch.attach({
    canvas,
    send: (codes) => host.type(codes),
    meaning: () => host.lastMeaning,
    zoom: host.zoom,
    refit: fit,
  });

  function decode(b64) {
    const bin = atob(b64);
    const bytes = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; ++i) {
      bytes[i] = bin.charCodeAt(i);
    }
    return bytes;
  }

  // Browsers from before 2023 cannot unpack the drill; say so rather than fail silently.
  const tooOld = typeof DecompressionStream === "undefined";
  if (tooOld) {
    document.getElementById("start").hidden = true;
    document.getElementById("too-old").hidden = false;
  }

  // A learning-platform package opens each of its items at one passage of the page (and its
  // dictionary); the teacher's files kept in this browser are not its business.
  const onePassage = new URLSearchParams(location.search).get("passage");
  const sameStem = (a, b) => a.replace(/\.[^.]*$/, "") === b.replace(/\.[^.]*$/, "");
  const builtIn = Object.fromEntries(
    Object.entries(JSON.parse(document.getElementById("zorvin-files").textContent)).filter(
      ([path]) =>
        onePassage === null ||
        !path.startsWith("passages/") ||
        sameStem(path.slice("passages/".length), onePassage),
    ),
  );
  const status = document.getElementById("status");
  const removeButton = document.getElementById("remove-files");
  // The teacher's files kept in this browser; none: the built-in passages run.
  let stored = [];
  // The passages and dictionaries that the drill gets (those that the checker lets through).
  let usable = [];
  // The files that the drill does not get, as {name, reason}.
  let leftOut = [];

  // extra: lines of text after the count; shown: the files left out to list.
  function showStatus(extra, shown) {
    const n = usable.filter((f) => zorvinCheck.isPassage(f.name)).length;
    const lines = [];
    if (stored.length > 0) {
      if (n === 1) {
        lines.push("קטע אחד נטען מהמחשב", "1 passage loaded from this computer");
      } else {
        lines.push(`${n} קטעים שנטענו מהמחשב`, `${n} passages loaded from this computer`);
      }
    } else if (n === 1) {
      lines.push("קטע מובנה אחד", "1 built-in passage");
    } else {
      lines.push(`${n} קטעים מובנים`, `${n} built-in passages`);
    }
    // Each line in its own direction, so that a Hebrew line reads from the right.
    status.replaceChildren(
      ...lines.concat(extra || []).map((text) => zorvinCheck.line(text)),
      ...zorvinCheck.leftOutLines(shown || leftOut),
    );
    removeButton.hidden = stored.length === 0;
  }

  // The WebAssembly of the drill, stored gzip-compressed in the page.
  async function wasmBinary() {
    const packed = decode(document.getElementById("zorvin-wasm").textContent.trim());
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The module is compiled while the start screen shows; the drill itself starts on the key.
  const compiled = tooOld
    ? new Promise(() => {})
    : wasmBinary().then((binary) =>
        createZorvin({
          noInitialRun: true,
          wasmBinary: binary,
          zorvinHost: host,
          print: console.log,
          printErr: console.warn,
        }),
      );
  // The files are checked again each time the page opens: files kept by an older page, or
  // built into it by hand, reach the drill only when the checker lets them through.
  const ready = Promise.all([compiled, zorvinStore.load()]).then(([module, saved]) => {
    host.module = module;
    module.zorvinHost = host;
    stored = onePassage === null ? saved.files : [];
    const files =
      stored.length > 0
        ? stored
        : Object.entries(builtIn)
            .filter(([path]) => path.startsWith("passages/"))
            .map(([path, b64]) => ({ name: path.slice("passages/".length), data: decode(b64) }));
    const sorted = zorvinCheck.sortOut(module, files);
    usable = sorted.kept;
    leftOut = (stored.length > 0 ? saved.leftOut : []).concat(sorted.refused);
    const fs = module.FS;
    fs.mkdir("/support");
    fs.mkdir("/passages");
    for (const [path, b64] of Object.entries(builtIn)) {
      if (path.startsWith("support/")) {
        fs.writeFile("/" + path, decode(b64));
      }
    }
    for (const f of usable) {
      fs.writeFile("/passages/" + f.name, f.data);
    }
    // The teacher trying a passage: it alone, with its dictionary.
    const trial = zorvinTeacher.trialFiles();
    if (trial !== null) {
      for (const name of fs.readdir("/passages").filter((n) => n !== "." && n !== "..")) {
        fs.unlink("/passages/" + name);
      }
      for (const f of trial) {
        fs.writeFile("/passages/" + f.name, f.data);
      }
    }
    showStatus();
    host.filesKnown = true;
    host.readyAt = performance.now();
    return module;
  });
  host.whenReady = ready;
  // For the tests and the page's own tools: the checker's findings on a file's bytes.
  host.check = async (name, bytes) => zorvinCheck.checkFile(await compiled, name, bytes);

  async function start() {
    if (host.started || tooOld) {
      return;
    }
    host.started = true;
    host.startedAt = performance.now();
    // Made inside the key's event, so that the browser lets it sound.
    if (!testing) {
      try {
        audio = new AudioContext();
        audio.resume();
      } catch (e) {
        audio = null;
      }
    }
    document.getElementById("start").hidden = true;
    // The picture is hidden from assistive technology; the keys reach the drill wherever the
    // focus is, and the view it tells screen readers takes the focus from here on.
    document.getElementById("a11y").focus();
    const module = await ready;
    module.callMain([zorvinPupil.name(), zorvinPupil.machine()]);
  }

  const startScreen = document.getElementById("start");
  // The buttons, and the list of files left out (which a teacher may scroll or copy from).
  const fromTools = (event) => event.target.closest && event.target.closest(".tools, .status, input");

  addEventListener("keydown", (event) => {
    if (zorvinTeacher.isOpen()) {
      return;  // the teacher's view has the keyboard
    }
    if (!document.getElementById("ended").hidden) {
      event.preventDefault();
      location.reload();
      return;
    }
    if (!host.started) {
      if (event.target === zorvinPupil.field && event.key !== "Enter") {
        return;  // the pupil types their name
      }
      const buttonKey = event.key === "Enter" || event.key === " ";
      if (event.target !== zorvinPupil.field && fromTools(event) && buttonKey) {
        return;  // the button's own key
      }
      if (event.key === "Tab" || event.ctrlKey || event.metaKey || event.altKey) {
        return;
      }
      event.preventDefault();
      start();
      return;
    }
    const codes = zorvinKeys.codesOf(event);
    if (codes !== null) {
      event.preventDefault();
      host.type(codes);
    }
  });
  startScreen.addEventListener("click", (event) => {
    if (!fromTools(event)) {
      start();
    }
  });

  // The chosen files replace the kept ones when at least one passage among them can be used;
  // otherwise the kept ones stay, and the start screen says why the chosen ones cannot.
  async function take(input) {
    try {
      // After the page's own files are sorted out, so that their count does not come later.
      const module = await ready;
      const picked = await zorvinStore.pick(input.files);
      const sorted = zorvinCheck.sortOut(module, picked.taken);
      const chosenLeftOut = picked.leftOut.concat(sorted.refused);
      if (!sorted.kept.some((f) => zorvinCheck.isPassage(f.name))) {
        const anyPassage = Array.from(input.files).some((f) => zorvinCheck.isPassage(f.name));
        showStatus(
          anyPassage
            ? ["אף אחד מהקטעים שנבחרו אינו ניתן לשימוש", "None of the chosen passages can be used"]
            : [
                "לא נמצא קטע (קובץ ‎.TXT‎) בקבצים שנבחרו",
                "No passage (a .TXT file) among the chosen files",
              ],
          chosenLeftOut,
        );
        return;
      }
      await zorvinStore.keep(sorted.kept, chosenLeftOut);
      location.reload();
    } catch (e) {
      showStatus(["The files could not be kept in this browser: " + e]);
    } finally {
      input.value = "";
    }
  }
  for (const [button, input] of [
    ["load-files", "file-input"],
    ["load-folder", "folder-input"],
  ]) {
    const field = document.getElementById(input);
    document.getElementById(button).addEventListener("click", () => field.click());
    field.addEventListener("change", () => take(field));
  }
  removeButton.addEventListener("click", async () => {
    await zorvinStore.clear();
    location.reload();
  });
})();
