// The page inside a learning platform: the platform's SCORM 1.2 run-time API, found in a
// parent or opener window, is told the pupil's grade, status and every gap's answers when an
// exercise ends, and that the pupil has left when the drill ends or the page goes away.
// Without that API the page runs as anywhere else and nothing here does anything.
//
// Nothing is sent after LMSFinish: the platform keeps the attempt as it was then. An error the
// platform reports is kept in the page's own record of the exercise and shown to nobody.
const zorvinLms = (() => {
  // How far up the chain of parent windows the API is looked for, as the platforms expect.
  const MAX_PARENTS = 7;
  // The data model's limits for the texts sent.
  const MAX_IDENTIFIER = 255;
  const MAX_RESPONSE = 255;
  const MAX_ERRORS = 200;
  const ERRORS_KEY = "zorvin-lms-errors";

  // The window's own API, or one of its parents', or null. A parent of another origin cannot
  // be read and ends the search.
  function searchUp(win) {
    try {
      for (let level = 0; win; ++level) {
        if (win.API && typeof win.API.LMSInitialize === "function") {
          return win.API;
        }
        if (level === MAX_PARENTS || !win.parent || win.parent === win) {
          return null;
        }
        win = win.parent;
      }
    } catch (e) {
      // A window of another origin.
    }
    return null;
  }

  function findApi() {
    const own = searchUp(window);
    if (own) {
      return own;
    }
    try {
      return window.opener ? searchUp(window.opener) : null;
    } catch (e) {
      return null;
    }
  }

  // Hours, minutes and seconds with hundredths, as the data model writes a time span.
  function timespan(ms) {
    const hundredths = Math.min(Math.max(Math.round(ms / 10), 0), 9999 * 360000 + 359999);
    const h = Math.floor(hundredths / 360000);
    const m = Math.floor(hundredths / 6000) % 60;
    const s = Math.floor(hundredths / 100) % 60;
    const cs = hundredths % 100;
    const two = (n) => String(n).padStart(2, "0");
    return `${String(h).padStart(4, "0")}:${two(m)}:${two(s)}.${two(cs)}`;
  }

  // An identifier from a passage file's name: printable ASCII without blanks, so that the
  // platform's report names the passage and the gap.
  function identifier(file, gap) {
    const base = String(file || "passage")
      .replace(/^.*\//, "")
      .replace(/\.[^.]*$/, "");
    const name = base.replace(/[^A-Za-z0-9_.-]/g, "_") || "passage";
    const suffix = "-gap-" + gap;
    return name.slice(0, MAX_IDENTIFIER - suffix.length) + suffix;
  }

  // What the pupil chose in a gap, in order: the wrong answers (by their number in the passage
  // file) and, when the gap was answered, the right one, which is always answer 1.
  function response(gap) {
    const chosen = (gap.wrong || []).map(String);
    if (gap.outcome === "firstTry" || gap.outcome === "secondTry") {
      chosen.push("1");
    }
    return chosen.join(",").slice(0, MAX_RESPONSE);
  }

  // A right answer at the second try counts half in the grade; the result says the same.
  const RESULTS = { firstTry: "correct", secondTry: "0.5", missed: "wrong", notReached: "neutral" };

  const lms = {
    api: null,
    active: false,
    finished: false,
    pupil: "",
    masteryScore: null,
    // Every exercise sent in this visit, with the errors the platform gave for it.
    records: [],
    errors: [],
    // The errors of the exercise last sent, for the browser's record of it.
    lastErrors: [],
    interactionCount: 0,
    sessionMs: 0,

    // The call's answer, and the platform's error code after it, kept when it is not 0.
    call(name, ...args) {
      let answer = "";
      let code = "0";
      try {
        answer = String(this.api[name](...args));
        code = String(this.api.LMSGetLastError());
      } catch (e) {
        code = "exception: " + e;
      }
      if (code !== "0" && code !== "") {
        let text = "";
        try {
          text = String(this.api.LMSGetErrorString(code));
        } catch (e) {
          // The code alone.
        }
        this.keepError({ call: name, args, code, text });
      }
      return answer;
    },
    keepError(error) {
      this.errors.push(error);
      if (this.errors.length > MAX_ERRORS) {
        this.errors.shift();
      }
      try {
        localStorage.setItem(ERRORS_KEY, JSON.stringify(this.errors));
      } catch (e) {
        // Storage may be refused; the errors stay in this visit's records.
      }
    },
    set(element, value) {
      return this.call("LMSSetValue", element, String(value));
    },

    // At the page's start: the platform's API, if there is one, is opened for this visit.
    start() {
      const api = findApi();
      // A reload after the pupil left must not open the attempt the platform has closed.
      if (!api || api.zorvinFinished) {
        return false;
      }
      this.api = api;
      const ok = this.call("LMSInitialize", "");
      if (ok !== "true") {
        this.api = null;
        return false;
      }
      this.active = true;
      this.pupil = this.call("LMSGetValue", "cmi.core.student_name");
      const mastery = this.call("LMSGetValue", "cmi.student_data.mastery_score");
      this.masteryScore = /^\d+(\.\d+)?$/.test(mastery) ? Number(mastery) : null;
      const count = Number(this.call("LMSGetValue", "cmi.interactions._count"));
      this.interactionCount = Number.isInteger(count) && count > 0 ? count : 0;
      return true;
    },

    // An ended exercise (the drill's record, before its board): its figures and every gap go
    // to the platform and are committed at once, so that nothing waits for the pupil to leave.
    exerciseEnded(record) {
      const errorsBefore = this.errors.length;
      const kept = { record, errors: [] };
      this.records.push(kept);
      if (!this.active || this.finished) {
        return kept;
      }
      this.sessionMs += Math.max(Number(record.timeSpentMs) || 0, 0);
      const grade = Math.min(Math.max(Math.round(Number(record.grade) || 0), 0), 100);
      this.set("cmi.core.score.raw", grade);
      this.set("cmi.core.score.min", 0);
      this.set("cmi.core.score.max", 100);
      let status = "completed";
      if (!record.finished) {
        status = "incomplete";
      } else if (this.masteryScore !== null) {
        status = grade >= this.masteryScore ? "passed" : "failed";
      }
      this.set("cmi.core.lesson_status", status);
      this.set("cmi.core.session_time", timespan(this.sessionMs));
      for (const gap of record.gapOutcomes || []) {
        const n = "cmi.interactions." + this.interactionCount++ + ".";
        this.set(n + "id", identifier(record.file, gap.gap));
        this.set(n + "type", "choice");
        const chosen = response(gap);
        if (chosen !== "") {
          this.set(n + "student_response", chosen);
        }
        this.set(n + "correct_responses.0.pattern", "1");
        this.set(n + "result", RESULTS[gap.outcome] || "neutral");
        if (gap.outcome !== "notReached") {
          this.set(n + "latency", timespan(Number(gap.spentMs) || 0));
        }
      }
      this.call("LMSCommit", "");
      kept.errors = this.errors.slice(errorsBefore);
      this.lastErrors = kept.errors;
      return kept;
    },

    // A results record (one JSON line) with the platform's errors for its exercise, if any.
    withErrors(line) {
      const errors = this.lastErrors;
      this.lastErrors = [];
      if (errors.length === 0) {
        return line;
      }
      const record = JSON.parse(line);
      record.platformErrors = errors.map((e) => ({ call: e.call, args: e.args, code: e.code }));
      return JSON.stringify(record) + (line.endsWith("\n") ? "\n" : "");
    },

    // The pupil has left (the drill ended, or the page goes away): the attempt is closed, once.
    finish() {
      if (!this.active || this.finished) {
        return;
      }
      this.finished = true;
      // Not even the error look-up follows it: the attempt is the platform's alone now.
      let answer = "";
      try {
        answer = String(this.api.LMSFinish(""));
      } catch (e) {
        answer = "exception: " + e;
      }
      if (answer !== "true") {
        this.keepError({ call: "LMSFinish", args: [""], code: answer, text: "" });
      }
      try {
        this.api.zorvinFinished = true;
      } catch (e) {
        // The mark only keeps a reloaded page from opening the attempt again.
      }
    },
  };

  lms.timespan = timespan;
  // The platform names the pupil: the name is shown on the start screen, not asked.
  const field = document.getElementById("pupil");
  if (lms.start()) {
    if (lms.pupil !== "" && field) {
      field.value = lms.pupil;
      field.readOnly = true;
    }
    // The platform's item is its passage: a pupil neither loads others nor writes one to try,
    // which would send a grade of a passage of their own.
    for (const id of ["load-files", "load-folder", "open-teacher"]) {
      const button = document.getElementById(id);
      if (button) {
        button.hidden = true;
      }
    }
  }
  addEventListener("pagehide", () => lms.finish());
  addEventListener("beforeunload", () => lms.finish());
  return lms;
})();
