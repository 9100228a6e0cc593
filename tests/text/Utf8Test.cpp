#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zorvin {
namespace {

using Kind = Utf8Prefix::Kind;

struct PrefixCase {
    std::string_view bytes;
    Kind kind;
    char32_t cp;
    std::size_t length;
};

// The bytes in hand at the start of a text, whole or still arriving.
TEST(Utf8, PrefixSaysHowFarTheBytesGo) {
    const PrefixCase cases[] = {
        {"A", Kind::Char, U'A', 1},
        {"\xD7\x90rest", Kind::Char, U'\u05D0', 2},          // alef, followed by more
        {"\xE2\x82\xAA", Kind::Char, U'\u20AA', 3},          // the shekel sign
        {"\xF0\x9F\x98\x80", Kind::Char, U'\U0001F600', 4},  // four bytes
        {"\xD7", Kind::Truncated, 0, 1},                     // the rest still on its way
        {"\xE2\x82", Kind::Truncated, 0, 2},
        {"\x90", Kind::Malformed, 0, 1},  // a continuation byte cannot lead
        {"\xFF", Kind::Malformed, 0, 1},  // nor can a byte UTF-8 never uses
        {"\xE2"
         "A",
         Kind::Malformed, 0, 1},  // cut short by a plain character
        {"\xE2\x82"
         "A",
         Kind::Malformed, 0, 2},
        {"\xC1\x81", Kind::Malformed, U'A', 2},              // overlong "A"
        {"\xE0\x97\x90", Kind::Malformed, U'\u05D0', 3},     // overlong alef
        {"\xED\xA0\x80", Kind::Malformed, 0xD800, 3},        // a surrogate
        {"\xF4\x90\x80\x80", Kind::Malformed, 0x110000, 4},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        const Utf8Prefix p = utf8Prefix(c.bytes);
        EXPECT_EQ(p.kind, c.kind) << testing::PrintToString(c.bytes);
        EXPECT_EQ(p.length, c.length) << testing::PrintToString(c.bytes);
        if (c.kind == Kind::Char) {
            EXPECT_EQ(p.cp, c.cp) << testing::PrintToString(c.bytes);
        }
    }
}

// A whole text: a malformed sequence costs its lead byte only, except at the end of the text,
// where a sequence cut short ends the text.
TEST(Utf8, DecodingAWholeTextStepsPastWhatItCannotRead) {
    struct Case {
        std::string_view bytes;
        long cp;
        std::size_t next;
    };
    const Case cases[] = {
        {"\xD7\x90", 0x05D0, 2},
        {"\xE2"
         "AB",
         -1, 1},              // bad continuation: past the lead only
        {"\xC1\x81", -1, 1},  // overlong: past the lead only
        {"\xE2"
         "A",
         -1, 2},  // cut short at the end: the text is done
        {"\xF0\x9F\x98", -1, 3},
    };
    for (const auto& c : cases) {
        std::size_t i = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, i), c.cp) << testing::PrintToString(c.bytes);
        EXPECT_EQ(i, c.next) << testing::PrintToString(c.bytes);
    }
    static_assert([] {
        std::size_t i = 0;
        return decodeUtf8("\xD7\xA9", i) == 0x05E9 && i == 2;
    }());
}

}  // namespace
}  // namespace zorvin
