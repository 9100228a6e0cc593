// Whole exercises through the built program in headless mode: a passage file in a scratch
// directory, a key script, and the screens that "snap" writes. The answer order is random but
// the same on every run with the same keys, so each gap's right window is first read from a
// run that stops at that gap.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "exercise/ExerciseTexts.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

// A file line of the text section, right-aligned to column 76 as teachers write them.
std::string textLine(const std::string& s) {
    return std::string(76 - s.size(), ' ') + s;
}

class HeadlessExercise : public ::testing::Test {
  protected:
    void SetUp() override {
        box_.write(box_.cwd() / "kelvra.2", "An opening text\r\n");
        box_.write(box_.cwd() / "kelvra.hlp", "A help text\r\n");
    }
    void writePassage(const std::string& title) {
        const std::vector<std::string> lines = {
            title,
            textLine("after []region[1] before"),
            textLine("middle line"),
            textLine("x []second[2] y"),
            "^^^",
            "RIGHT.1 [1]",
            "WRONGA.2",
            "why a!",
            "WRONGB.3",
            "[2]",
            "RIGHT.1",
            "WRONGA.2",
            "not this one!",
            "WRONGB.3",
            "^^^",
            "the end",
        };
        box_.writeLines(box_.cwd() / "lessons" / "A.TXT", lines);
    }
    // Runs the opening sequence, the menu's Enter and then keys; the screens it snapped.
    std::vector<Dump> run(const std::string& keys, int* exitCode = nullptr) {
        box_.write(box_.io("keys"), "Space Space Space Enter " + keys + "\n");
        std::remove(box_.io("screen").c_str());
        const RunResult r = runZorvin(box_, {"--display=headless", "--keys=" + box_.io("keys"),
                                             "--screen=" + box_.io("screen"), "lessons"});
        if (exitCode != nullptr) {
            *exitCode = r.exitCode;
        }
        return readDumps(box_.read(box_.io("screen")));
    }
    // The window (1-3) showing the right answer on the last screen snapped.
    static int rightWindow(const std::vector<Dump>& dumps) {
        return windowShowing(dumps, "RIGHT.");
    }
    static int windowShowing(const std::vector<Dump>& dumps, const std::string& answer) {
        if (dumps.empty()) {
            return 0;
        }
        for (int i = 1; i <= 3; ++i) {
            if (dumps.back()[static_cast<std::size_t>(15 + 2 * i)].find(answer) !=
                std::string::npos) {
                return i;
            }
        }
        return 0;
    }

    // Gap 1 right at once, gap 2 after one wrong try; returns the screens of the whole run.
    std::vector<Dump> runThrough(int* exitCode) {
        const int w1 = rightWindow(run("snap"));
        EXPECT_NE(w1, 0);
        const std::string gap1 = std::to_string(w1) + " Space ";
        const std::vector<Dump> atGap2 = run(gap1 + "snap");
        const int w2 = rightWindow(atGap2);
        EXPECT_NE(w2, 0);
        const std::string wrong = std::to_string(windowShowing(atGap2, "WRONGA."));
        return run(gap1 + wrong + " snap Space " + std::to_string(w2) +
                       " Space snap Space snap Space snap k Esc f",
                   exitCode);
    }

    Sandbox box_;
};

TEST_F(HeadlessExercise, WidePassageToTheBoardAndBackToTheMenu) {
    writePassage(std::string(45, 'T'));
    int code = -1;
    const std::vector<Dump> dumps = runThrough(&code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 4U);
    // The wrong try's box: the answer's feedback on row 17.
    EXPECT_NE(dumps[0][16].find("not this one"), std::string::npos);
    // The end boxes, then the board with the grade (2 + 1) * 100 / 4, then the review question.
    EXPECT_TRUE(dumpHas(dumps[1], cp862ToUtf8(texts::endLine1())));
    EXPECT_NE(dumps[2][11].find("75" + cp862ToUtf8(texts::gradeLabel())), std::string::npos);
    EXPECT_NE(dumps[2][13].find("the end"), std::string::npos);
    EXPECT_TRUE(dumpHas(dumps[3], "(ל/כ)"));
    // The whole passage is revealed by then.
    EXPECT_NE(dumps[2][4].find("x second y"), std::string::npos);
}

TEST_F(HeadlessExercise, NarrowPassageKeepsEveryTextOnItsScreen) {
    writePassage("Short title");
    int code = -1;
    const std::vector<Dump> dumps = runThrough(&code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 4U);
    EXPECT_TRUE(dumpHas(dumps[1], cp862ToUtf8(texts::endLine1())));
    EXPECT_TRUE(dumpHas(dumps[1], cp862ToUtf8(texts::endLine2())));
    const Dump& board = dumps[2];
    EXPECT_TRUE(dumpHas(board, "75%  :"));
    EXPECT_TRUE(dumpHas(board, "the end"));
    EXPECT_TRUE(dumpHas(board, cp862ToUtf8(texts::boardTitle())));
    EXPECT_TRUE(dumpHas(board, "F10 - "));
}

}  // namespace
}  // namespace zorvin::test
