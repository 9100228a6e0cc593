#pragma once
// The program's central data: the catalogue of passage files and the loaded passage. Tables are
// numbered from 1 (passageLines from 0), as the file format numbers lines, gaps and answers.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/Points.h"

namespace zorvin {

inline constexpr int kMaxPassages = 50;
inline constexpr int kMaxTextLines = 254;
inline constexpr int kMaxMarkers = 999;
inline constexpr int kMaxGaps = 50;
inline constexpr std::size_t kMaxModelText = 80;

// A text of the model: at most 80 characters, or absent.
using HeapText = std::optional<std::string>;

// Cut to 80 characters, a letter's points going with it.
inline HeapText newHeapText(std::string_view text) {
    return std::string(text.substr(0, bytesOfChars(text, kMaxModelText)));
}
// An absent text reads as the empty text.
inline std::string_view textOf(const HeapText& t) {
    return t ? std::string_view(*t) : std::string_view();
}

struct Catalogue {
    int passageCount = 0;
    std::array<HeapText, kMaxPassages + 1> passageTitles{};
    // Whole paths, however long: they name files on this system and are never shown.
    std::array<HeapText, kMaxPassages + 1> passagePaths{};
};

struct DictMarker {
    int column = 0;  // position of the "}" in the stored line, from 1
    int line = 0;    // text line number; 0 marks the end entry
};

struct Passage {
    // 0: the title line; 1..lineCount: the text lines; lineCount + 1: the closing text.
    std::array<HeapText, 301> passageLines{};
    int lineCount = 0;
    std::array<DictMarker, kMaxMarkers + 2> dictMarkers{};
    int markerCount = 0;
    int questionCount = 0;
    std::array<std::array<HeapText, 4>, kMaxGaps + 1> answerTexts{};
    std::array<std::array<HeapText, 4>, kMaxGaps + 1> feedbackTexts{};
    // 40 or 80: the screen width the passage is shown in.
    int screenWidth = 80;

    std::string_view line(int n) const {
        return n >= 0 && n <= 300 ? textOf(passageLines[static_cast<std::size_t>(n)])
                                  : std::string_view();
    }
    std::string_view closingText() const { return line(lineCount + 1); }
};

}  // namespace zorvin
