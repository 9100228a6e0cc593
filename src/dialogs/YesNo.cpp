#include "dialogs/YesNo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/Meaning.h"
#include "screen/SaveRestore.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr Attr kPromptAttr = 0x4F;  // white on red

// The blank that splits text into two parts of at most width characters each, as evenly as
// possible; npos when there is none.
std::size_t splitPoint(std::string_view text, std::size_t width) {
    std::size_t best = std::string_view::npos;
    std::size_t bestLonger = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            continue;
        }
        const std::size_t longer = std::max(i, text.size() - i - 1);
        if (longer <= width && (best == std::string_view::npos || longer < bestLonger)) {
            best = i;
            bestLonger = longer;
        }
    }
    return best;
}

// On the first inside row when it fits there. Otherwise on both rows: the stored text is in
// visual order, so its right part, where reading starts, goes on the upper row.
void writePrompt(Screen& screen, std::string_view prompt) {
    const auto fits = static_cast<std::size_t>(std::max(screen.windowWidth() - 2, 0));
    if (prompt.size() <= fits) {
        writeCentered(screen, 1, prompt, kPromptAttr);
        return;
    }
    const std::size_t blank = splitPoint(prompt, fits);
    if (blank == std::string_view::npos) {
        // Nowhere to split: the start of the sentence shows, the rest is cut at the inside.
        writeMarkedRight(screen, 0, 1, prompt, kPromptAttr);
        return;
    }
    writeCentered(screen, 1, prompt.substr(blank + 1), kPromptAttr);
    writeCentered(screen, 2, prompt.substr(0, blank), kPromptAttr);
}

// The question over what the screen showed, answered by a key of either set.
void tellQuestion(Screen& screen, std::string_view prompt, const CharSet& yes, const CharSet& no) {
    ScreenMeaning& meaning = screen.meaning();
    meaning.kind = ScreenKind::Question;
    meaning.messageTitle.clear();
    meaning.message = readingOf(screen, prompt);
    meaning.choices.clear();
    meaning.highlighted = 0;
    const auto firstOf = [](const CharSet& set) {
        for (int code = 1; code < 256; ++code) {
            if (set.contains(code)) {
                return code;
            }
        }
        return 0;
    };
    // The Hebrew words for yes and no, as the pupil reads them.
    meaning.choices.push_back(makeChoice(1, "כן", kNoPlace, {firstOf(yes)}));
    meaning.choices.push_back(makeChoice(2, "לא", kNoPlace, {firstOf(no)}));
    meaning.focusCol = screen.windowLeft() - 1;
    meaning.focusRow = screen.windowTop() - 1;
}

}  // namespace

// F and kaf share a key on a Hebrew keyboard, as K and lamed do.
constexpr std::uint8_t kKaf = "כ"_cp[0];
constexpr std::uint8_t kLamed = "ל"_cp[0];

const CharSet& yesKeys() {
    static const CharSet keys{'F', 'f', kKaf};
    return keys;
}

const CharSet& noKeys() {
    static const CharSet keys{'K', 'k', kLamed};
    return keys;
}

bool askYesNo(Console console, std::string_view prompt, const CharSet& yes, const CharSet& no) {
    Screen& screen = console.screen;
    const CornerXY tl = cornerXY(5, 10);
    const CornerXY br = cornerXY(screen.width() - 5, 13);
    const ScreenBlock under = saveBlock(screen, tl, br);
    openBox(console, tl, br, kPromptAttr);
    writePrompt(screen, prompt);
    const MeaningScope scope(screen);
    tellQuestion(screen, prompt, yes, no);
    bool answer = false;
    for (;;) {
        const int key = console.platform.readKey();
        if (yes.contains(key)) {
            answer = true;
            break;
        }
        if (no.contains(key)) {
            break;
        }
    }
    restoreBlock(screen, under);
    return answer;
}

}  // namespace zorvin
