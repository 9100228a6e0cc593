/*
 * Exercises the parts of a question round: the random answer order, praise and wrong words, the
 * grade, key handling, the answer windows and the wrapping of long texts. PassageBuilder fills a
 * Program on a scripted platform, and code that waits for a key takes it from that script. Tests
 * of whole exercises look at the screen from inside readKey, the moment at which the pupil would
 * see it. The key tests skip runExercise and set up the panes and the exercise state themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "exercise/ExercisePlatform.h"
#include "exercise/ExerciseScreen.h"
#include "exercise/ExerciseTexts.h"
#include "exercise/PassageFixture.h"
#include "exercise/QuestionLoop.h"
#include "exercise/Results.h"
#include "exercise/TextLayout.h"
#include "model/Program.h"
#include "screen/SaveRestore.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"
#include "view/PassagePane.h"

namespace zorvin::test {
namespace {

TEST(AnswerOrder, EverySixOrdersOccurOverSeeds) {
    std::set<std::array<int, 4>> seen;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        Random r;
        r.seed(seed);
        const AnswerOrder o = chooseAnswerOrder(r);
        std::array<int, 4> sorted = o;
        // Slot 0 is left out of the sort, so the comparison below also proves that it holds 0.
        // Slots 1-3 must be a permutation of the three answers.
        std::sort(sorted.begin() + 1, sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3})) << seed;
        seen.insert(o);
    }
    // Three answers can be arranged in 3 * 2 * 1 = 6 ways, and 200 seeds have to produce them all.
    EXPECT_EQ(seen.size(), 6U);
}

// The question pane as the pupil first sees it: the rows of the three answer windows.
std::string firstWindows(std::uint32_t clock, int drawsBefore) {
    // Keeps the answer rows from the first key read that has a screen. Every row adds at least a
    // line break, so shown is no longer empty afterwards and later reads cannot overwrite it.
    class FirstLook : public FakePlatform {
      public:
        int readKey() override {
            if (shown.empty() && screen_ != nullptr) {
                for (int r = 18; r <= 23; ++r) {
                    shown += rowText(*screen_, r) + "\n";
                }
            }
            return FakePlatform::readKey();
        }
        std::string shown;
    };
    FirstLook fake;
    // The exercise takes its seed from the clock, so the clock must be set before runExercise.
    fake.clock = clock;
    Program program(fake);
    PassageBuilder().line("a[1]b").gap("RIGHT.", "WRONGA.", "WRONGB.").into(program);
    // Whatever the generator gave out before (the help frames, an earlier exercise) must not
    // matter: the exercise seeds it again from the clock.
    for (int i = 0; i < drawsBefore; ++i) {
        (void)program.random.next();
    }
    // No key is typed, so the script ends at the first read and the exception leaves the exercise
    // with its first question on the screen.
    EXPECT_THROW(runExercise(program), ScriptEnded);
    return fake.shown;
}

TEST(AnswerOrder, IsSeededFromTheClockAtTheStartOfEveryExercise) {
    std::set<std::string> seen;
    for (std::uint32_t clock = 0; clock < 40; ++clock) {
        SCOPED_TRACE(clock);
        const std::string windows = firstWindows(clock, 0);
        ASSERT_FALSE(windows.empty());
        // Seven earlier draws would change the order if the generator simply ran on; the same
        // windows show that it was seeded anew.
        EXPECT_EQ(firstWindows(clock, 7), windows) << "the same clock, the same windows";
        seen.insert(windows);
    }
    EXPECT_GE(seen.size(), 3U) << "another clock, another order";
}

TEST(AnswerOrder, PraiseAndWrongWordsAreBothDrawn) {
    std::set<std::string> praise;
    std::set<std::string> wrong;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        FakePlatform fake;
        Program program(fake);
        // Each round starts afresh from its seed; the wrong word is then drawn from the state that
        // the praise word left behind.
        program.random.seed(seed);
        praise.insert(pickPraiseWord(program.random));
        wrong.insert(pickWrongWord(program.random));
    }
    // Comparing whole sets demands that both words turn up and that no third one does.
    EXPECT_EQ(praise, (std::set<std::string>{std::string(texts::praise1()),
                                             std::string(texts::praise2())}));
    EXPECT_EQ(wrong,
              (std::set<std::string>{std::string(texts::wrong1()), std::string(texts::wrong2())}));
}

TEST(Grade, TableOfCases) {
    // A gap solved at first try counts two points, at second try one, out of two per question, and
    // the division rounds down. 2 and 1 of 3 give 5 * 100 / 6 = 83, and 2 and 0 of 3 give 4 * 100
    // / 6 = 66. No questions at all must give 0, not a division by zero.
    struct Case {
        int first, second, questions, grade;
    } cases[] = {{3, 1, 5, 70},  {2, 1, 3, 83}, {2, 0, 3, 66},
                 {4, 0, 4, 100}, {0, 0, 5, 0},  {0, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(gradePercent(c.first, c.second, c.questions), c.grade)
            << c.first << "/" << c.second << " of " << c.questions;
    }
}

// A drawn screen with 20 text lines, more than the 13 rows of the text pane, so there is something
// to scroll. currentGap is 2 although the passage has one gap, so the state is that of a text past
// its last question.
struct KeyFixture : ::testing::Test {
    KeyFixture() : program(fake) {
        std::vector<std::string> lines;
        for (int i = 1; i <= 20; ++i) {
            lines.push_back("L" + std::to_string(i));
        }
        PassageBuilder().lines(lines).gap("RIGHT.", "WRONGA.", "WRONGB.").into(program);
        program.panes = drawExerciseScreen(program.console(), program.chosen);
        program.exercise = ExerciseState{};
        program.exercise.currentGap = 2;
    }
    // Takes the attributes along with the characters, so a comparison also notices a cell whose
    // colour alone has changed.
    std::string cells() const {
        std::string out;
        for (int r = 1; r <= 25; ++r) {
            out += rowText(program.screen, r);
            for (int c = 1; c <= program.screen.width(); ++c) {
                out.push_back(static_cast<char>(program.screen.attrAt(c, r)));
            }
        }
        return out;
    }
    FakePlatform fake;
    Program program;
};

TEST_F(KeyFixture, AnswersAndEscAreReturnedOtherKeysGiveZero) {
    // A leading 0 announces an extended key whose second code is a scan code. So 0, 27 is not Esc
    // and 0, '1' is not answer 1, and both give 0.
    struct Case {
        std::vector<int> codes;
        int result;
    } cases[] = {{{'1'}, 1}, {{'2'}, 2}, {{'3'}, 3},     {{27}, 27},   {{'4'}, 0},
                 {{'0'}, 0}, {{13}, 0},  {{0, 0x47}, 0}, {{0, 27}, 0}, {{0, '1'}, 0}};
    for (const auto& c : cases) {
        fake.keys.assign(c.codes.begin(), c.codes.end());
        EXPECT_EQ(readExerciseKey(program), c.result) << c.codes.back();
        EXPECT_TRUE(fake.keys.empty()) << "an extended key is read whole";
    }
}

TEST_F(KeyFixture, UpAndDownScrollThePane) {
    // Drawing the pane is what moves currentLine to 21: the 20 text lines and the "^^^" that the
    // builder adds after them.
    drawPassagePane(program.screen, program.chosen.passage, program.exercise, program.panes, 0x1F,
                    0x1C);
    ASSERT_EQ(program.exercise.currentLine, 21);
    fake.type({0, 0x48});
    EXPECT_EQ(readExerciseKey(program), 0);
    EXPECT_EQ(program.exercise.currentLine, 20);
    fake.type({0, 0x48, 0, 0x48, 0, 0x50});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readExerciseKey(program), 0);
    }
    EXPECT_EQ(program.exercise.currentLine, 19);
    // Down never brings the end line back in.
    fake.type({0, 0x50, 0, 0x50});
    EXPECT_EQ(readExerciseKey(program), 0);
    EXPECT_EQ(readExerciseKey(program), 0);
    EXPECT_EQ(program.exercise.currentLine, 20);
}

TEST_F(KeyFixture, DictionaryAndHelpLeaveTheScreenAsItWas) {
    drawPassagePane(program.screen, program.chosen.passage, program.exercise, program.panes, 0x1F,
                    0x1C);
    const std::string before = cells();
    // The window is not part of cells(), so it is remembered separately.
    const auto window = std::pair(program.screen.windowTopLeft, program.screen.windowBottomRight);
    // The scan codes of F10 and F1.
    for (int scan : {0x44, 0x3B}) {
        // Drops any Esc that the previous round did not need; eight are typed so that the script
        // does not run out inside a nested window.
        fake.keys.clear();
        fake.type({0, scan});
        for (int i = 0; i < 8; ++i) {
            fake.type({27});
        }
        EXPECT_EQ(readExerciseKey(program), 0) << scan;
        EXPECT_EQ(cells(), before) << scan;
        if (scan == 0x44) {
            // The dictionary's whole screen comes back, its window and attribute too.
            EXPECT_EQ(program.screen.windowTopLeft, window.first);
            EXPECT_EQ(program.screen.windowBottomRight, window.second);
        }
    }
}

TEST(AnswerWindows, DrawnInTheirColoursAndColumns) {
    for (int width : {80, 40}) {
        ExercisePlatform fake;
        Program program(fake);
        PassageBuilder()
            .title(width == 80 ? wideTitle() : narrowTitle())
            .line("a[1]b")
            .gap("RIGHT.", "WRONGA.", "WRONGB.")
            .into(program);
        fake.type({27, 'f', ' ', ' ', 'k'});  // leave at once
        runExercise(program);
        // Shot 0 is taken before the first key is handed over, so it shows the question untouched
        // by the keys that leave the exercise.
        const auto& rows = fake.shots[0];
        const auto& attrs = fake.attrShots[0];
        // Columns and rows count from 1 here, as on the screen, while the stored rows count from
        // 0. The cast keeps codes above 127 positive where char is signed.
        auto at = [&](int col, int row) {
            return static_cast<unsigned char>(
                rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]);
        };
        auto attr = [&](int col, int row) {
            return static_cast<unsigned char>(
                attrs[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]);
        };
        // Gap number "[1]" ending on column width - 4 in 4Fh, in window 1 only.
        EXPECT_EQ(rows[17].substr(static_cast<std::size_t>(width - 7), 3), "[1]") << width;
        EXPECT_EQ(attr(width - 4, 18), 0x4F);
        // Each window's digit on column width - 9, the answer left of it, in background + 4.
        const unsigned char backgrounds[] = {0x20, 0x70, 0x30};
        for (int i = 1; i <= 3; ++i) {
            // Each window is two rows high, so they start on rows 18, 20 and 22.
            const int row = 16 + 2 * i;
            EXPECT_EQ(at(width - 9, row), '0' + i) << width;
            // Stored answers end with ".", so this cell is the same whichever answer the random
            // order put here.
            EXPECT_EQ(at(width - 10, row), '.') << width;
            EXPECT_EQ(attr(width - 9, row), backgrounds[i - 1] + 4) << width;
            EXPECT_EQ(attr(2, row), backgrounds[i - 1]) << width;
            EXPECT_EQ(attr(width - 1, row + 1), backgrounds[i - 1]) << width;
        }
    }
}

// Hebrew is stored in visual order and read from the right, so the first row is cut from the end
// of the string. When the row limit is reached, the last row takes all that is left even if it is
// too wide, as "aaa bbb" does at width 3. A word longer than a row is cut into pieces, also from
// its end.
TEST(TextLayout, RowsBreakAtBlanksInReadingOrder) {
    EXPECT_EQ(wrapPart("short", 10, 2), (std::vector<std::string>{"short"}));
    EXPECT_EQ(wrapPart("aaa bbb ccc", 7, 3), (std::vector<std::string>{"bbb ccc", "aaa"}));
    EXPECT_EQ(wrapPart("aaa bbb ccc", 3, 2), (std::vector<std::string>{"ccc", "aaa bbb"}));
    EXPECT_EQ(wrapPart("abcdefgh", 3, 4), (std::vector<std::string>{"fgh", "cde", "ab"}));
    // An emphasis run that goes on into the next row keeps its colour there.
    EXPECT_EQ(wrapPart("x|aaa bbb~", 5, 2), (std::vector<std::string>{"bbb~", "x|aaa~"}));
    // "#" parts come in the writer's order and go back into the same text when they fit.
    const std::string joined = "second  #first.";
    EXPECT_EQ(stackRows(wrapMarked(joined, 20, 2)), joined);
    // Three parts have to share two rows: "a" gets the first, and the last row joins the others as
    // "c b", again to be read from the right.
    EXPECT_EQ(wrapMarked("c#b#a", 5, 2), (std::vector<std::string>{"a", "c b"}));
}

}  // namespace
}  // namespace zorvin::test
