// The drill for screen readers: beside the canvas (a picture only, hidden from assistive
// technology) a page of real text built from what the core says its screen means. The passage
// as text, each waiting gap's answers as buttons named by their text, the passage menu as a
// list box with the highlighted passage selected, the results board as a table, and messages,
// feedback and questions announced through a live region that is in the page from the start.
// Choosing with a button sends the drill the keys that the pupil would have typed.
const zorvinA11y = (() => {
  let root = null;
  let live = null;
  let send = () => {};
  let last = null;
  // Where the focus was put last, so that it is moved only when the program moves on.
  let lastFocusKey = "";

  function el(tag, props, children) {
    const node = document.createElement(tag);
    for (const [k, v] of Object.entries(props || {})) {
      if (k === "text") {
        node.textContent = v;
      } else if (k.startsWith("aria-") || k === "role" || k === "lang" || k === "dir") {
        node.setAttribute(k, v);
      } else {
        node[k] = v;
      }
    }
    for (const child of children || []) {
      node.append(child);
    }
    return node;
  }

  function heading(text) {
    return text ? el("h1", { text }) : null;
  }

  function lines(text) {
    return (text || []).filter((line) => line.trim()).map((line) => el("p", { text: line }));
  }

  function choiceButton(choice, label) {
    const button = el("button", { type: "button", text: label });
    button.dataset.choice = String(choice.number);
    button.addEventListener("click", () => send(choice.keys));
    return button;
  }

  // The passage menu: a list box whose options choose a passage on a click or on Enter.
  function menu(m) {
    const list = el("ul", { role: "listbox", id: "zorvin-menu", tabIndex: 0 });
    list.setAttribute("aria-label", m.title || "Passages");
    for (const c of m.choices) {
      const option = el("li", { role: "option", id: "zorvin-option-" + c.number, text: c.text });
      option.setAttribute("aria-selected", c.number === m.highlighted ? "true" : "false");
      option.addEventListener("click", () => send(c.keys));
      list.append(option);
    }
    if (m.highlighted > 0) {
      list.setAttribute("aria-activedescendant", "zorvin-option-" + m.highlighted);
    }
    return [heading(m.title), list];
  }

  // The answers of the gap that waits, each button named by its number and its text.
  function answers(m) {
    const group = el("div", { role: "group" });
    group.setAttribute("aria-label", "תשובות");
    for (const c of m.choices) {
      group.append(choiceButton(c, `${c.number}. ${c.text}`));
    }
    return group;
  }

  function board(m) {
    const table = el("table", {}, [el("caption", { text: m.title })]);
    const body = el("tbody");
    for (const [label, figure] of m.board) {
      body.append(el("tr", {}, [el("th", { scope: "row", text: label }), el("td", { text: figure })]));
    }
    table.append(body);
    const parts = [table];
    if (m.message) {
      parts.push(el("p", { text: m.message }));
    }
    for (const c of m.choices) {
      parts.push(choiceButton(c, c.text || "המשך"));
    }
    return parts;
  }

  // The message or question box over the screen, with the buttons that answer it.
  function dialog(m) {
    const box = el("div", { role: "group", id: "zorvin-dialog" });
    box.setAttribute("aria-label", m.messageTitle || m.message || "הודעה");
    box.append(el("p", { text: [m.messageTitle, m.message].filter(Boolean).join(" ") }));
    for (const c of m.choices) {
      box.append(choiceButton(c, c.text || "המשך"));
    }
    return box;
  }

  function announcement(m) {
    switch (m.kind) {
      case "message":
      case "question":
        return [m.messageTitle, m.message].filter(Boolean).join(" ");
      case "dictionary":
        return m.message;
      case "board":
        return [m.title, ...m.board.map(([label, figure]) => `${label}: ${figure}`), m.message]
          .filter(Boolean)
          .join(". ");
      default:
        return "";
    }
  }

  function build(m) {
    const parts = [];
    switch (m.kind) {
      case "menu":
        parts.push(...menu(m));
        break;
      case "board":
        parts.push(...board(m));
        break;
      default:
        parts.push(heading(m.title), ...lines(m.text));
        if (m.kind === "passage" && m.choices.length > 0) {
          parts.push(answers(m));
        }
        if (m.kind === "review" || m.kind === "dictionary") {
          parts.push(el("p", { text: m.message }));
        }
        if (m.kind === "message" || m.kind === "question") {
          parts.push(dialog(m));
        }
    }
    root.replaceChildren(...parts.filter(Boolean));
  }

  // Focus follows the program: the menu, the first answer, the open box.
  function focus(m) {
    const key = `${m.kind}|${m.title}|${m.text.length}|${m.choices.map((c) => c.text).join("|")}|${m.message}`;
    if (key === lastFocusKey) {
      return;
    }
    lastFocusKey = key;
    const target =
      root.querySelector("#zorvin-menu") ||
      root.querySelector("#zorvin-dialog button") ||
      root.querySelector("button[data-choice]");
    if (target) {
      target.focus({ preventScroll: true });
    }
  }

  function show(m) {
    const said = announcement(m);
    const before = last;
    last = m;
    if (before && before.kind === "menu" && m.kind === "menu" && before.title === m.title) {
      // Only the highlight moved: the list box is kept, so the reader stays in it.
      const list = root.querySelector("#zorvin-menu");
      if (list) {
        for (const option of list.children) {
          const n = Number(option.id.replace("zorvin-option-", ""));
          option.setAttribute("aria-selected", n === m.highlighted ? "true" : "false");
        }
        list.setAttribute("aria-activedescendant", "zorvin-option-" + m.highlighted);
        return;
      }
    }
    build(m);
    if (said && (!before || announcement(before) !== said)) {
      live.textContent = said;
    } else if (!said) {
      live.textContent = "";
    }
    focus(m);
  }

  function attach(options) {
    root = document.getElementById("a11y");
    live = document.getElementById("announce");
    send = options.send;
  }

  return { attach, show, current: () => last };
})();
