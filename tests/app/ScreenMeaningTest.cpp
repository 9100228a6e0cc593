// What the screen means, as the displays read it beside the cells: a whole exercise and the
// passage menu driven by keys, the meaning taken at every key read, as a display sees it when
// the program waits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/Menu.h"
#include "exercise/ExercisePlatform.h"
#include "exercise/ExerciseTexts.h"
#include "exercise/PassageFixture.h"
#include "exercise/QuestionLoop.h"
#include "model/Program.h"
#include "platform/ScreenMeaning.h"
#include "results/ReadingText.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

class MeaningPlatform : public ExercisePlatform {
  public:
    int readKey() override {
        if (screen_ != nullptr) {
            seen.push_back(screen_->meaning());
        }
        return ExercisePlatform::readKey();
    }
    std::vector<ScreenMeaning> seen;
};

// Stored in visual order; read, it is "כיתה 12 קוראת" and "שלום עולם".
const std::string kHebrewLine = std::string("תארוק 12 התיכ"_cp);
const std::string kSecondLine = std::string("[1]םלוע םולש"_cp);

struct MeaningRun {
    MeaningRun() : program(platform) {
        program.screen.readingOrder = shownInReadingOrder;
        PassageBuilder b;
        b.title(wideTitle());
        b.line(kHebrewLine);
        b.line(kSecondLine);
        b.gap("RIGHT.", "WRONGA.", "WRONGB.", "why a", "why b");
        b.line("last line");
        b.closing("the end");
        b.into(program);
    }
    const ScreenMeaning& at(std::size_t read) const { return platform.seen.at(read); }

    MeaningPlatform platform;
    Program program;
};

const Choice& choiceNamed(const ScreenMeaning& m, const std::string& text) {
    for (const Choice& c : m.choices) {
        if (c.text == text) {
            return c;
        }
    }
    static const Choice none;
    ADD_FAILURE() << "no choice " << text;
    return none;
}

TEST(ScreenMeaning, PassageWaitingForAGapTellsTextInReadingOrderAndTheThreeWindows) {
    MeaningRun run;
    run.platform.type({kRight, ' ', ' ', ' '});
    EXPECT_THROW(runExercise(run.program), ScriptEnded);
    const ScreenMeaning& m = run.at(0);
    EXPECT_EQ(m.kind, ScreenKind::Passage);
    // The number reads as written, the Hebrew from the right; the line of the gap stops at
    // the gap, which waits.
    ASSERT_EQ(m.text.size(), 2U);
    EXPECT_EQ(m.text[0], "כיתה 12 קוראת");
    EXPECT_EQ(m.text[1], "שלום עולם ____");
    ASSERT_EQ(m.choices.size(), 3U);
    for (int i = 1; i <= 3; ++i) {
        const Choice& c = m.choices[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(c.number, i);
        EXPECT_EQ(c.keys, std::vector<int>{'0' + i});
        // Window i stands on screen rows 18 + 2(i-1) and the one below (0-based: 17, 18...).
        EXPECT_EQ(c.place.top, 17 + 2 * (i - 1));
        EXPECT_EQ(c.place.bottom, 18 + 2 * (i - 1));
        // The text shown in that window names the same answer.
        const std::string row =
            cp862ToUtf8(run.platform.shots.at(0)[static_cast<std::size_t>(17 + 2 * (i - 1))]);
        int named = 0;
        for (const std::string word : {"RIGHT", "WRONGA", "WRONGB"}) {
            if (c.text.find(word) != std::string::npos) {
                ++named;
                EXPECT_NE(row.find(word), std::string::npos) << row << " / " << c.text;
            }
        }
        EXPECT_EQ(named, 1) << c.text;
    }
    // A tap on window 2's second row finds window 2.
    const Choice* tapped = m.choiceAt(40, 20);
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->number, 2);
    EXPECT_EQ(m.choiceAt(40, 5), nullptr);
}

TEST(ScreenMeaning, MessagesAndTheQuestionStandOverThePassageAndLeaveIt) {
    MeaningRun run;
    // A wrong answer, its message, Esc and no, the right answer, its praise.
    run.platform.type({kWrong2, ' ', keys::kEsc, 'k', kRight, ' ', ' ', ' '});
    EXPECT_THROW(runExercise(run.program), ScriptEnded);
    const auto& seen = run.platform.seen;
    ASSERT_GE(seen.size(), 6U);
    EXPECT_EQ(seen[1].kind, ScreenKind::Message);
    EXPECT_EQ(seen[1].message, "why a");
    EXPECT_FALSE(seen[1].messageTitle.empty());
    EXPECT_EQ(seen[1].text, seen[0].text) << "the passage stays told under the message";
    EXPECT_EQ(seen[2].kind, ScreenKind::Passage);
    EXPECT_EQ(seen[3].kind, ScreenKind::Question);
    EXPECT_EQ(seen[3].message, "האם אתה רוצה לצאת? (כ/ל)");
    EXPECT_EQ(choiceNamed(seen[3], "לא").keys, std::vector<int>{'K'});
    EXPECT_EQ(seen[4].kind, ScreenKind::Passage);
    EXPECT_EQ(seen[4].choices, seen[0].choices);
    EXPECT_EQ(seen[5].kind, ScreenKind::Message);
    EXPECT_TRUE(seen[5].messageTitle.empty());
    EXPECT_FALSE(seen[5].message.empty());
}

TEST(ScreenMeaning, BoardTellsEachFigureWithItsLabelAndTheClosingText) {
    MeaningRun run;
    run.platform.type({kWrong3, ' ', kRight, ' ', ' ', ' ', 'k'});
    runExercise(run.program);
    const ScreenMeaning* board = nullptr;
    for (const ScreenMeaning& m : run.platform.seen) {
        if (m.kind == ScreenKind::Board) {
            board = &m;
        }
    }
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->board.size(), 5U);
    // One question, none right at first, one at the second try, none missed: grade 50.
    const std::vector<std::string> figures = {"1", "0", "1", "0", "50%"};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        ASSERT_EQ(board->board[i].size(), 2U);
        EXPECT_FALSE(board->board[i][0].empty());
        EXPECT_EQ(board->board[i][0].find_first_of(":%"), std::string::npos) << board->board[i][0];
        EXPECT_EQ(board->board[i][0].find("  "), std::string::npos) << board->board[i][0];
        EXPECT_EQ(board->board[i][1], figures[i]);
    }
    EXPECT_EQ(board->message, "the end");
}

TEST(ScreenMeaning, TheReviewTellsTheWholePassageWithoutTheGapsMarks) {
    MeaningRun run;
    run.platform.type({kRight, ' ', ' ', ' ', 'f', 0, keys::kDown, keys::kEsc});
    runExercise(run.program);
    const ScreenMeaning& review = run.platform.seen.back();
    EXPECT_EQ(review.kind, ScreenKind::Review);
    EXPECT_EQ(review.text, (std::vector<std::string>{"כיתה 12 קוראת", "שלום עולם", "last line"}));
    EXPECT_TRUE(review.choices.empty());
    // The end boxes before the board: a message closed by a tap on its lower box.
    const ScreenMeaning& end = run.platform.seen.at(2);
    EXPECT_EQ(end.kind, ScreenKind::Message);
    EXPECT_EQ(keysForTap(end, 40, 18), std::vector<int>{keys::kEnter});
    EXPECT_TRUE(keysForTap(end, 40, 5).empty());
}

TEST(ScreenMeaning, MenuHighlightAndTheKeysThatChooseEachItem) {
    MeaningPlatform platform;
    Program program(platform);
    program.screen.readingOrder = shownInReadingOrder;
    const std::string a("ןושאר"_cp);  // "ראשון"
    const std::vector<std::string_view> items = {a, "Second", "Third"};
    platform.type({0, keys::kDown, keys::kEsc, 'k', keys::kEnter});
    const int chosen = runMenu(program.console(), cornerXY(2, 7), cornerXY(78, 10), items, 3,
                               {.title = " עטק רחב "_cp, .footer = ""});
    EXPECT_EQ(chosen, 2);
    ASSERT_EQ(platform.seen.size(), 5U);
    const ScreenMeaning& first = platform.seen[0];
    EXPECT_EQ(first.kind, ScreenKind::Menu);
    EXPECT_EQ(first.title, "בחר קטע");
    EXPECT_EQ(first.highlighted, 1);
    ASSERT_EQ(first.choices.size(), 3U);
    EXPECT_EQ(first.choices[0].text, "ראשון");
    struct Case {
        std::size_t choice;
        std::vector<int> keys;
        int row;  // 0-based screen row of the item
    };
    for (const Case& c : {Case{0, {keys::kEnter}, 8}, Case{1, {0, keys::kDown, 13}, 9},
                          Case{2, {0, keys::kDown, 0, keys::kDown, 13}, 10}}) {
        EXPECT_EQ(first.choices[c.choice].keys, c.keys) << c.choice;
        EXPECT_EQ(first.choices[c.choice].place.top, c.row);
        EXPECT_EQ(first.choiceAt(40, c.row), &first.choices[c.choice]);
    }
    // After Down the second item is highlighted and the keys count from it; the reader's
    // cursor is on its row.
    const ScreenMeaning& moved = platform.seen[2];
    EXPECT_EQ(moved.highlighted, 2);
    EXPECT_EQ(moved.focusRow, 9);
    EXPECT_EQ(moved.choices[0].keys, (std::vector<int>{0, keys::kUp, 13}));
    // The question over the menu, and the menu as it was once it is answered no.
    EXPECT_EQ(platform.seen[3].kind, ScreenKind::Question);
    EXPECT_EQ(platform.seen[3].focusRow, 10);
    EXPECT_EQ(platform.seen[4], moved);
}

TEST(ScreenMeaning, JsonEscapesWhatAStringCannotHoldAsItIs) {
    ScreenMeaning m;
    m.kind = ScreenKind::Message;
    m.message = "a\"b\\c\x01";
    m.choices.push_back(makeChoice(1, "x", {1, 2, 3, 4}, {0, 72}));
    const std::string json = meaningJson(m);
    EXPECT_NE(json.find(R"("message":"a\"b\\c\u0001")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("place":[1,2,3,4],"keys":[0,72])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("kind":"message")"), std::string::npos) << json;
}

}  // namespace
}  // namespace zorvin::test
