#include "platform/SafeText.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvin {
namespace {

TEST(SafeText, ControlsAndBrokenUtf8AreEscapedPrintableTextKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"lessons/A.TXT", "lessons/A.TXT"},
        {"\x1b]0;x\x07", "\\x1b]0;x\\x07"},
        {"a\nb\rc\td\x7f", "a\\x0ab\\x0dc\\x09d\\x7f"},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.TXT", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.TXT"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                    // C1 CSI in UTF-8
        {"\x9b", "\\x9b"},                    // and as a raw byte
        {"\xc1\x81", "\\xc1\\x81"},           // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // surrogate
        {"\xe2\x82", "\\xe2\\x82"},           // cut short
        // Bidi overrides, isolates and marks turn the rest of a message around.
        {"\xe2\x80\xae"
         "Dana.jsonl",
         "\\xe2\\x80\\xaeDana.jsonl"},
        {"a\xe2\x81\xa6"
         "b\xe2\x81\xa9",
         "a\\xe2\\x81\\xa6b\\xe2\\x81\\xa9"},
        {"\xe2\x80\x8f\xd8\x9c", "\\xe2\\x80\\x8f\\xd8\\x9c"},
        // Their neighbours stay: a dash and the no-break joiner are printable.
        {"\xe2\x80\x94\xe2\x81\xa0", "\xe2\x80\x94\xe2\x81\xa0"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(printableText(in), out);
    }
}

TEST(SafeText, LongTextIsCut) {
    EXPECT_EQ(printableText(std::string(100, 'x'), 10), "xxxxxxxxxx...");
    EXPECT_EQ(printableText(std::string(10, 'x'), 10), std::string(10, 'x'));
    // An escape is not cut in the middle.
    EXPECT_EQ(printableText("abcdefgh\x01", 10), "abcdefgh...");
}

}  // namespace
}  // namespace zorvin
