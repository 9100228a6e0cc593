#pragma once
// The fixed texts of the dictionary panel, in the forms that fit the current screen width.

#include <string>
#include <string_view>

namespace zorvin {

struct PanelTexts {
    std::string_view fileMissing;   // the dictionary file was not found
    std::string_view noDictionary;  // there is no dictionary at this stage
    std::string_view anyKey;        // press any key to continue
    std::string_view escHint;       // Esc - leave the dictionary
    std::string_view arrowsHint;    // use the arrows and Enter to choose a word
    std::string_view notFound;      // the word does not appear in the dictionary
    std::string clearLookup;        // blanks over the looked-up line
    std::string clearHint;          // blanks over the arrows hint
};

const PanelTexts& panelTexts(int screenWidth);

// A looked-up line is cut where it would pass left of this screen column, so that clearLookup
// wipes all of it.
inline constexpr int kLookupLeftColumn = 4;

}  // namespace zorvin
