// Pointer, touch and size: a tap or click on the picture chooses what stands there (an
// answer window, a menu line, a message box) by sending the keys the pupil would type; on
// touch screens a row of on-screen keys stands below the picture; two buttons (and Ctrl+Plus,
// Ctrl+Minus) make the picture larger or smaller in whole steps within the window.
const zorvinTouch = (() => {
  const ROWS = 25;
  const KEYS = [
    // label, the drill's codes, the name a screen reader gives
    ["Esc", [27], "Esc"],
    ["F1 ?", [0, 0x3b], "עזרה / Help"],
    ["F10 מילון", [0, 0x44], "מילון / Dictionary"],
    ["↑", [0, 0x48], "למעלה / Up"],
    ["↓", [0, 0x50], "למטה / Down"],
    ["Enter", [13], "Enter"],
    ["כ", [102], "כן / Yes"],
    ["ל", [107], "לא / No"],
  ];

  let send = () => {};
  let meaning = () => null;
  let columns = 80;

  // The cell under a point of the canvas, counted from 0.
  function cellAt(canvas, clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) {
      return null;
    }
    const col = Math.floor(((clientX - r.left) / r.width) * columns);
    const row = Math.floor(((clientY - r.top) / r.height) * ROWS);
    if (col < 0 || col >= columns || row < 0 || row >= ROWS) {
      return null;
    }
    return { col, row };
  }

  // The keys of the choice at a cell: the one whose place holds it, or the only choice of a
  // screen that any key continues (a board) when it has no place of its own.
  function keysAt(m, cell) {
    if (!m || !cell) {
      return null;
    }
    for (const c of m.choices) {
      if (c.place && cell.col >= c.place[0] && cell.col <= c.place[2] && cell.row >= c.place[1] && cell.row <= c.place[3]) {
        return c.keys;
      }
    }
    if (m.choices.length === 1 && !m.choices[0].place && m.kind !== "question") {
      return m.choices[0].keys;
    }
    return null;
  }

  function attach(options) {
    send = options.send;
    meaning = options.meaning;
    const canvas = options.canvas;
    canvas.addEventListener("click", (event) => {
      const keys = keysAt(meaning(), cellAt(canvas, event.clientX, event.clientY));
      if (keys) {
        event.preventDefault();
        send(keys);
      }
    });
    const bar = document.getElementById("touch-keys");
    for (const [label, codes, name] of KEYS) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.setAttribute("aria-label", name);
      // A tap on a key must not take the focus from where the program put it.
      button.addEventListener("pointerdown", (event) => event.preventDefault());
      button.addEventListener("click", () => send(codes));
      bar.append(button);
    }
    const coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    const showKeys = () => {
      bar.hidden = false;
      options.refit();
    };
    if (coarse || new URLSearchParams(location.search).has("touch")) {
      showKeys();
    }
    addEventListener("touchstart", showKeys, { once: true, passive: true });
    document.getElementById("zoom-in").addEventListener("click", () => options.zoom(+1));
    document.getElementById("zoom-out").addEventListener("click", () => options.zoom(-1));
    addEventListener(
      "keydown",
      (event) => {
        if (!(event.ctrlKey || event.metaKey) || event.altKey) {
          return;
        }
        const step = event.key === "+" || event.key === "=" ? 1 : event.key === "-" ? -1 : 0;
        if (step !== 0) {
          event.preventDefault();
          event.stopImmediatePropagation();
          options.zoom(step);
        }
      },
      true,
    );
  }

  function setColumns(n) {
    columns = n === 40 ? 40 : 80;
  }

  return { attach, setColumns, keysAt };
})();
