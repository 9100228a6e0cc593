// A pointed passage worked through by the built program, headless: its letters carry their
// points in the pane, in the answer windows, in the dictionary's line and in the revealed gap,
// each point right after its own letter in the dumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunZorvin.h"

namespace zorvin::test {
namespace {

// A word of letters and points in reading order, as the screen shows it from left to right:
// the letters reversed, each with its points after it.
std::string onScreen(const std::u32string& reading) {
    std::vector<std::u32string> letters;
    for (const char32_t c : reading) {
        const bool point = c >= 0x05B0 && c <= 0x05C7;
        if (point && !letters.empty()) {
            letters.back() += c;
        } else {
            letters.emplace_back(1, c);
        }
    }
    std::string out;
    for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
        for (const char32_t c : *it) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

std::string utf8(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

const std::u32string kLedani = U"\u05DC\u05B0\u05D3\u05B8\u05E0\u05B4\u05D9";  // to Dani
const std::u32string kKelev = U"\u05DB\u05BC\u05B6\u05DC\u05B6\u05D1";         // dog
const std::u32string kKatan = U"\u05E7\u05B8\u05D8\u05B8\u05DF";               // small
const std::u32string kGadol = U"\u05D2\u05BC\u05B8\u05D3\u05D5\u05B9\u05DC";   // big
const std::u32string kChaya = U"\u05D7\u05B7\u05D9\u05BC\u05B8\u05D4";         // animal
const std::u32string kYesh = U"\u05D9\u05B5\u05E9\u05C1";                      // there is

TEST(PointedRun, ThePointsStayOnTheirLettersWhereverThePassageShows) {
    Sandbox box;
    box.write(box.cwd() / "lessons" / "DOG.TXT",
              utf8(U"\u05D3\u05BC\u05B8\u05E0\u05B4\u05D9\n" + kLedani + U" " + kYesh + U" {1" +
                   kKelev + U"} [1]" + kKatan + U"[].\n^^^\n[1]\n1. " + kKatan + U"\n2. " + kGadol +
                   U"\n3. " + kChaya + U"\n^^^\n" + kKelev + U"\n"));
    box.write(box.cwd() / "lessons" / "DOG.MIL", utf8(U"{1} " + kKelev + U" - " + kChaya + U"\n"));
    // The exercise, the dictionary's line for the marked word, then answers until the gap is
    // done and its region shows.
    std::string keys = "Space x x Enter snap F10 Enter snap Esc Esc ";
    for (int k = 0; k < 3; ++k) {
        keys += "1 snap 2 snap 3 snap ";
    }
    box.write(box.io("keys"), keys);
    const RunResult run = runZorvin(
        box, {"--display=headless", "--keys=" + box.io("keys"), "--screen=" + box.io("screen"),
              "--results=" + box.io("results"), "lessons"});
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 4) << run.err;
    const std::string dumps = box.read(box.io("screen"));
    const auto has = [&](const std::string& text) { return dumps.find(text) != std::string::npos; };
    // The pane up to the gap: the words read before it, in their screen order.
    EXPECT_TRUE(has(onScreen(kKelev) + " " + onScreen(kYesh) + " " + onScreen(kLedani))) << dumps;
    EXPECT_TRUE(has(onScreen(kGadol) + " .")) << "an answer window";
    EXPECT_TRUE(has(onScreen(kChaya) + " - " + onScreen(kKelev))) << "the dictionary's line";
    // The gap answered: its region shows in the pane, before the words read before it.
    EXPECT_TRUE(has("." + onScreen(kKatan) + " " + onScreen(kKelev) + " " + onScreen(kYesh)))
        << "the revealed gap";
    // The results name the passage as the teacher wrote its title, points and all.
    EXPECT_NE(box.read(box.io("results"))
                  .find("\"title\":\"" + utf8(U"\u05D3\u05BC\u05B8\u05E0\u05B4\u05D9") + "\""),
              std::string::npos)
        << box.read(box.io("results"));
}

}  // namespace
}  // namespace zorvin::test
