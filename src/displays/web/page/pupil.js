// The pupil on the start screen: the name (typed, or from the address, ?pupil=NAME, for a
// teacher who hands out one link per pupil) that the records carry, and the button that
// downloads the pupil's results file to hand in.
const zorvinPupil = (() => {
  const field = document.getElementById("pupil");
  // The name typed stays with this tab, so that the start screen after the drill (a reload)
  // still knows whose results to download.
  const KEPT = "zorvin-pupil";
  const fromAddress = new URLSearchParams(location.search).get("pupil");
  if (fromAddress !== null) {
    field.value = fromAddress;
  } else {
    field.value = sessionStorage.getItem(KEPT) || "";
  }
  field.addEventListener("input", () => sessionStorage.setItem(KEPT, field.value));

  function name() {
    return field.value.trim();
  }

  // The page names itself in the records where the native program names the machine.
  function machine() {
    const file = decodeURIComponent(location.pathname.split("/").pop() || "");
    return file === "" ? "web page" : "web page " + file;
  }

  function say(lines) {
    const status = document.getElementById("pupil-status");
    status.replaceChildren(
      ...lines.map((text) => {
        const line = document.createElement("div");
        line.dir = "auto";
        line.textContent = text;
        return line;
      }),
    );
  }

  document.getElementById("download-results").addEventListener("click", async () => {
    try {
      const who = name();
      const file = await zorvinRecords.resultsFile(who);
      if (file.count === 0) {
        say(["אין עדיין תוצאות לשמור", "No results kept yet"]);
        return;
      }
      zorvinDownload(zorvinFileName(who && "results-" + who, "results", ".jsonl"), file.text,
        "application/x-ndjson");
      say(file.count === 1 ? ["תוצאה אחת נשמרה", "1 result saved"]
        : [`${file.count} תוצאות נשמרו`, `${file.count} results saved`]);
    } catch (e) {
      say(["The results could not be read in this browser: " + e]);
    }
  });

  return { name, machine, field };
})();
