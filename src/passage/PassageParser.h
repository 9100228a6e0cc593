#pragma once
// Reading a passage file into a Passage. The reader never trusts the file: every way a file can
// break the format ends in a refusal that names the line, never in a loop without end or a
// half-filled passage.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/PassageModel.h"
#include "platform/TextFile.h"

namespace zorvin {

// A remark about one line of a passage file (line 0: the file as a whole), in plain English for
// the teacher who wrote it.
struct PassageNote {
    int line = 0;
    std::string message;
};

// The file lines that the texts of a read passage came from, so that remarks about them can
// name their lines. Text line n always comes from file line n + 1.
struct PassageSources {
    std::array<std::array<int, 4>, kMaxGaps + 1> answerLines{};    // the label line
    std::array<std::array<int, 4>, kMaxGaps + 1> feedbackLines{};  // the "!" line
    int closingLine = 0;                                           // 0: no closing text
    bool readingOrder = false;  // the file was written in reading order
};

struct ParsedPassage {
    // The whole passage, or null when the file was refused.
    std::unique_ptr<Passage> passage;
    // Why the file was refused.
    std::optional<PassageNote> problem;
    // What reads but will not show as the teacher meant (lines cut at 80 characters, joined
    // texts cut, a tag swallowed by an answer); more come from passageWarnings.
    std::vector<PassageNote> warnings;
    PassageSources sources;
};

// Reads the open file from its first line. The file is left open, at an unspecified line.
// readingOrder words the remarks for a file written in reading order (a label stands at the
// start of its line there, not at the end).
ParsedPassage parsePassage(TextFile& file, bool readingOrder = false);

// A text-section line as the passage keeps it: padded with blanks to 76 characters, then
// without its leading blanks.
std::string prepareTextLine(std::string line);

}  // namespace zorvin
