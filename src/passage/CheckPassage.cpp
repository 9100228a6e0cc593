/*
 * Takes a passage from bytes to verdict: readChecked decodes and opens it, parsePassage reads its
 * format, and passageWarnings looks further at a passage that parsed. One FindingList gathers what
 * they report, in any order, until moveInto sorts it into the result. The verdict comes last
 * because it depends on the counts.
 */
#include "passage/CheckPassage.h"

#include <utility>
#include <vector>

#include "passage/CheckReport.h"
#include "passage/PassageParser.h"
#include "passage/PassageWarnings.h"
#include "passage/SourceText.h"
#include "platform/TextFile.h"

namespace zorvin {

FileCheck checkPassageBytes(std::string_view bytes, const std::string& path,
                            std::optional<TextEncoding> stated) {
    FileCheck check;
    FindingList list;
    TextFile file;
    VisualText source = readChecked(bytes, path, TextKind::Passage, stated, file, check, list);
    // A character the screen cannot show makes the drill refuse the file.
    for (SourceNote& note : source.notes) {
        // An unusable character counts as an error, so the file gets the "cannot be used" verdict
        // even when parsePassage succeeds.
        list.add(note.unusable ? FindingKind::Error : FindingKind::Warning, note.line, note.column,
                 std::move(note.message));
    }
    list.countLeftOut(FindingKind::Error, source.unusableLeftOut);
    list.countLeftOut(FindingKind::Warning, source.warningsLeftOut);
    // The messages have been moved into the list, so the memory of the notes can go before the
    // parsing starts.
    source.notes.clear();
    source.notes.shrink_to_fit();
    ParsedPassage parsed = parsePassage(file, isReadingOrder(source.encoding.encoding));
    for (PassageNote& note : parsed.warnings) {
        list.add(FindingKind::Warning, note.line, 0, std::move(note.message));
    }
    if (parsed.passage) {
        for (PassageNote& note :
             passageWarnings(*parsed.passage, parsed.sources, path, file.contents())) {
            list.add(FindingKind::Warning, note.line, 0, std::move(note.message));
        }
    } else {
        // The refusal stays out of the list, so it is kept however many findings come before it.
        check.refusal = CheckFinding{FindingKind::Error, parsed.problem->line, 0,
                                     std::move(parsed.problem->message)};
    }
    list.moveInto(check);
    // Counted after moveInto, since check holds none of the list's findings before it. A failed
    // parse sets a refusal, which counts as an error, so getting past the return below means
    // parsed.passage is set and may be dereferenced.
    const std::size_t errors = check.count(FindingKind::Error);
    const std::size_t wrong = check.count(FindingKind::Warning);
    if (errors > 0) {
        check.verdict =
            "cannot be used: " + plural(errors, "error") + ", " + plural(wrong, "warning");
        return check;
    }
    check.loads = true;
    const Passage& p = *parsed.passage;
    check.verdict = loadsVerdict(wrong) + ": " +
                    plural(static_cast<std::size_t>(p.questionCount), "gap") + ", " +
                    plural(static_cast<std::size_t>(p.lineCount), "text line") + ", " +
                    plural(static_cast<std::size_t>(p.markerCount), "dictionary word") + ", " +
                    std::to_string(p.screenWidth) + " columns";
    return check;
}

}  // namespace zorvin
