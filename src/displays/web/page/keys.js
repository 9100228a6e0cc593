// Keyboard events to the codes the drill reads: one code for a character (code page 862, so
// Hebrew letters are 128-154), 0 and the scan code for a function or movement key. Every
// named key is one of the program's set of keys (a test compares the two); "?" and Tab go as
// themselves, and the program's typed keys put F1 and F10 for them.
const zorvinKeys = (() => {
  const EXTENDED = {
    F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43,
    F10: 0x44, Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4b, ArrowRight: 0x4d,
    End: 0x4f, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
  };
  const SINGLE = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  const ALEF = 0x5d0;
  const TAV = 0x5ea;

  // The codes for a keydown event, or null when the drill has no use for the key (it is then
  // left to the browser: Ctrl+R, F11, F12 and the like keep working).
  function codesOf(event) {
    if (event.isComposing || event.ctrlKey || event.metaKey || event.altKey) {
      return null;
    }
    if (event.key in EXTENDED) {
      return [0, EXTENDED[event.key]];
    }
    if (event.key in SINGLE) {
      return [SINGLE[event.key]];
    }
    if ([...event.key].length !== 1) {
      return null;
    }
    const cp = event.key.codePointAt(0);
    if (cp >= 0x20 && cp < 0x7f) {
      return [cp];
    }
    if (cp >= ALEF && cp <= TAV) {
      return [128 + cp - ALEF];
    }
    return null;
  }

  // The key names the table knows, for the test that holds it against the program's set.
  const names = [...Object.keys(EXTENDED), ...Object.keys(SINGLE)];

  return { codesOf, names };
})();
