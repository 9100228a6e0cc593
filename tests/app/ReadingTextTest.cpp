#include "results/ReadingText.h"

#include <gtest/gtest.h>

#include <string>

#include "text/Cp862.h"

namespace zorvin {
namespace {

// Stored texts (visual order, as the screen shows them from left to right) against how they
// read, worked by hand.
TEST(ReadingText, StoredTextsAsTheyRead) {
    struct Case {
        const char* stored;
        const char* reading;
    } cases[] = {
        {"םולש", "שלום"},
        // Numbers and Latin words keep their own order inside Hebrew.
        {"התחנ NASA", "NASA נחתה"},
        {"13 קרפ", "פרק 13"},
        // Emphasis marks take no place; the part after "#" is the first row.
        {"|םיערז~ לש", "של זרעים"},
        {"  םייתש #תחא ", "אחת שתיים"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(readingText(utf8ToCp862(c.stored)), c.reading);
    }
}

}  // namespace
}  // namespace zorvin
