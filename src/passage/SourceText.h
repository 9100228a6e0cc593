#pragma once
// Whole passage and dictionary files between the two forms: code page 862 in visual order, as
// the program keeps every text, and UTF-8 or Windows-1255 in reading order, as editors write.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "passage/TextEncoding.h"
#include "passage/VisualLine.h"
#include "platform/TextFile.h"

namespace zorvin {

enum class TextKind {
    Passage,     // the text section's lines are set against the pane's right edge
    Dictionary,  // and every other file of lines (the help text)
    Opening,     // the opening text, with its colour marks
};

// Passage for a name ending in ".TXT" (any case), Opening for "kelvra.2", else Dictionary.
TextKind textKindOf(std::string_view path);

struct SourceNote {
    int line = 0;
    int column = 0;
    std::string message;
    bool unusable = false;
};

struct LineEnds {
    int crLf = 0, lf = 0, cr = 0;
    int firstLf = 0, firstCr = 0;  // the line that the first of each kind ends
};

struct VisualText {
    EncodingGuess encoding;
    // The visual text, lines ended by CR LF; empty when the file is code page 862 already
    // (unchanged is then true and the bytes are read as they are).
    std::string text;
    bool unchanged = true;
    // The first kMaxKeptSourceNotes notes in line order; a file of stray bytes has one for
    // nearly every byte, and nobody reads past the first ones. Those beyond are only counted.
    std::vector<SourceNote> notes;
    std::size_t warningsLeftOut = 0;
    std::size_t unusableLeftOut = 0;
    LineEnds lineEnds;

    bool anyUnusable() const;
};

inline constexpr std::size_t kMaxKeptSourceNotes = 1000;

// The visual form of a file's bytes; stated overrides the detection rule.
VisualText toVisualText(std::string_view bytes, TextKind kind,
                        std::optional<TextEncoding> stated = std::nullopt);

// The reading-order UTF-8 form of a code page 862 visual text, lines ended by LF. Turned back
// with toVisualText it gives the same lines, the text section of a passage set against the
// right edge at 76 characters, as the shipped passages are.
std::string toReadingText(std::string_view cp862, TextKind kind);

// Opens path like TextFile::open, a reading-order file turned into visual order on the way.
// info, when given, receives what was found.
bool openSourceText(TextFile& file, const std::string& path, TextKind kind,
                    VisualText* info = nullptr, std::optional<TextEncoding> stated = std::nullopt);

}  // namespace zorvin
