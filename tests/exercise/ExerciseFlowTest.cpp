#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "exercise/ExercisePlatform.h"
#include "exercise/ExerciseTexts.h"
#include "exercise/PassageFixture.h"
#include "exercise/QuestionLoop.h"
#include "exercise/Results.h"
#include "model/Program.h"
#include "screen/TextHelpers.h"

namespace zorvin::test {
namespace {

constexpr int kAnyKey = ' ';

std::string s(std::string_view v) {
    return std::string(v);
}

// A passage of `gaps` gaps, one per line, each region a word of its own.
PassageBuilder passageWithGaps(int gaps, bool wide = true) {
    PassageBuilder b;
    b.title(wide ? wideTitle() : narrowTitle());
    for (int g = 1; g <= gaps; ++g) {
        b.line("after" + std::to_string(g) + " []region" + std::to_string(g) + "[" +
               std::to_string(g) + "] before" + std::to_string(g));
        b.gap("RIGHT.", "WRONGA.", "WRONGB.", "why a", "why b");
    }
    b.line("last line");
    b.closing("the end");
    return b;
}

struct ExerciseRun {
    explicit ExerciseRun(const PassageBuilder& b) : program(platform) {
        b.into(program);
        program.exerciseEnded = [this](const ExerciseRecord& record) {
            records.push_back(record);
            boardShownAtRecord =
                rowText(program.screen, 6).find(s(texts::boardTitle())) != std::string::npos;
        };
    }
    void keys(std::initializer_list<int> k) { platform.type(k); }
    void run() { runExercise(program); }
    const ExerciseState& ex() const { return program.exercise; }
    std::string row(int r) const { return rowText(program.screen, r); }

    ExercisePlatform platform;
    Program program;
    std::vector<ExerciseRecord> records;
    bool boardShownAtRecord = false;
};

bool isPraise(const std::string& row) {
    return row.find(s(texts::praise1())) != std::string::npos ||
           row.find(s(texts::praise2())) != std::string::npos;
}
int praiseBoxes(const ExercisePlatform& p) {
    int n = 0;
    for (const auto& shot : p.shots) {
        n += isPraise(shot[16]) ? 1 : 0;
    }
    return n;
}

// The figures of the board's count rows, top to bottom, whatever the layout: the text left of
// each row's colon.
std::vector<std::string> boardFigures(const Screen& screen) {
    std::vector<std::string> figures;
    for (int row = 7; row <= 19; ++row) {
        const std::string text = rowText(screen, row, 2, screen.width() - 1);
        const auto colon = text.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string figure = text.substr(0, colon);
        trimSpaces(figure, false, true);
        figure.erase(0, figure.find_last_of("\xBA ") + 1);  // the board's frame and blanks
        figures.push_back(figure);
    }
    return figures;
}

class BothWidths : public ::testing::TestWithParam<bool> {};

TEST_P(BothWidths, TriesAreCountedAndShownOnTheBoard) {
    ExerciseRun r(passageWithGaps(4, GetParam()));
    r.keys({kRight, kAnyKey, kWrong2, kAnyKey, kRight, kAnyKey, kWrong2, kAnyKey, kWrong2, kAnyKey,
            kRight, kAnyKey, kWrong3, kAnyKey, kWrong2, kAnyKey, kAnyKey, kAnyKey, 'k'});
    r.run();
    EXPECT_EQ(r.program.screen.width(), GetParam() ? 80 : 40);
    EXPECT_EQ(praiseBoxes(r.platform), 3);
    EXPECT_EQ(shotsWith(r.platform, 17, s(texts::alreadyChosen())), 1);
    EXPECT_EQ(boardFigures(r.program.screen),
              (std::vector<std::string>{"4", "1", "2", "1", "50%"}));
    EXPECT_TRUE(r.platform.keys.empty());
}

TEST_P(BothWidths, EscOnAMiddleGapAndOnTheLastGap) {
    {
        ExerciseRun r(passageWithGaps(3, GetParam()));
        r.keys({kRight, kAnyKey, 27, 'k', 27, 'f', kAnyKey});
        r.run();
        EXPECT_FALSE(r.ex().passageFinished);
        EXPECT_EQ(shotsWith(r.platform, 11, s(texts::leavePrompt())), 2);
        EXPECT_FALSE(anyShotHas(r.platform, 16, s(texts::endLine1())));
        EXPECT_EQ(boardFigures(r.program.screen),
                  (std::vector<std::string>{"3", "1", "0", "0", "33%"}));
    }
    {
        ExerciseRun r(passageWithGaps(2, GetParam()));
        r.keys({kRight, kAnyKey, 27, 'f', kAnyKey, kAnyKey, 'k'});
        r.run();
        EXPECT_TRUE(r.ex().passageFinished);
        EXPECT_TRUE(anyShotHas(r.platform, 16, s(texts::endLine1())));
        EXPECT_EQ(boardFigures(r.program.screen),
                  (std::vector<std::string>{"2", "1", "0", "0", "50%"}));
        EXPECT_TRUE(r.platform.keys.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BothWidths, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Wide" : "Narrow");
                         });

TEST(Exercise, FirstSecondRepeatedAndFailedGapsAreCounted) {
    ExerciseRun r(passageWithGaps(4));
    r.keys({kRight, kAnyKey,                                      // gap 1: right at once
            kWrong2, kAnyKey, kRight, kAnyKey,                    // gap 2: second try
            kWrong2, kAnyKey, kWrong2, kAnyKey, kRight, kAnyKey,  // gap 3: same wrong twice
            kWrong2, kAnyKey, kWrong3, kAnyKey,                   // gap 4: failed
            kAnyKey, kAnyKey, 'k'});                              // end boxes, board, no review
    r.run();
    EXPECT_EQ(r.ex().firstTryCount, 1);
    EXPECT_EQ(r.ex().secondTryCount, 2);
    EXPECT_EQ(r.ex().failedCount, 1);
    EXPECT_TRUE(r.ex().passageFinished);
    EXPECT_EQ(r.ex().currentGap, 5);
    EXPECT_TRUE(r.platform.keys.empty());

    EXPECT_EQ(praiseBoxes(r.platform), 3);
    EXPECT_EQ(shotsWith(r.platform, 17, s(texts::alreadyChosen())), 1);
    // Wrong answers: the feedback of the answer chosen under a wrong-answer word.
    EXPECT_EQ(shotsWith(r.platform, 17, "why a"), 3);
    EXPECT_EQ(shotsWith(r.platform, 17, "why b"), 1);
    EXPECT_TRUE(anyShotHas(r.platform, 16, s(texts::endLine1())));
    EXPECT_TRUE(anyShotHas(r.platform, 19, s(texts::endLine2())));

    // The board: counts right-aligned on column 70, the grade (2 + 2) * 100 / 8.
    const std::string figures[] = {"4" + s(texts::totalLabel()), "1" + s(texts::firstTryLabel()),
                                   "2" + s(texts::secondTryLabel()), "1" + s(texts::failedLabel()),
                                   "50" + s(texts::gradeLabel())};
    for (int i = 0; i < 5; ++i) {
        const auto& want = figures[i];
        EXPECT_EQ(rowText(r.program.screen, 8 + i, 71 - static_cast<int>(want.size()), 70), want)
            << i;
    }
    EXPECT_EQ(rowText(r.program.screen, 14, 64, 70), "the end");
    EXPECT_EQ(r.program.screen.attrAt(70, 14), 0x74);
    EXPECT_EQ(r.program.screen.attrAt(70, 8), 0x70);
}

TEST(Exercise, EscOnAMiddleGapLeavesWithoutEndBoxesOrReview) {
    ExerciseRun r(passageWithGaps(3));
    r.keys({kRight, kAnyKey,   // gap 1
            27, 'x', 'k',      // leave? no: the gap goes on
            kWrong2, kAnyKey,  // one try on gap 2
            27, 'f',           // leave: yes
            kAnyKey});         // the board; no review is offered
    r.run();
    EXPECT_EQ(r.ex().firstTryCount, 1);
    EXPECT_EQ(r.ex().secondTryCount, 0);
    EXPECT_EQ(r.ex().failedCount, 0);
    EXPECT_FALSE(r.ex().passageFinished);
    EXPECT_EQ(r.ex().currentGap, 3);
    EXPECT_FALSE(anyShotHas(r.platform, 16, s(texts::endLine1())));
    const std::string grade = "33" + s(texts::gradeLabel());
    EXPECT_EQ(rowText(r.program.screen, 12, 71 - static_cast<int>(grade.size()), 70), grade);
    // The text of gap 2 stays hidden: the pane was not redrawn for it.
    EXPECT_EQ(r.row(4).find("region2"), std::string::npos);
}

TEST(Exercise, EscOnTheLastGapStillEndsThePassage) {
    ExerciseRun r(passageWithGaps(2));
    r.keys({kRight, kAnyKey, 27, 'f', kAnyKey, kAnyKey, 'k'});
    r.run();
    EXPECT_EQ(r.ex().firstTryCount, 1);
    EXPECT_EQ(r.ex().secondTryCount + r.ex().failedCount, 0);
    EXPECT_TRUE(r.ex().passageFinished);
    EXPECT_TRUE(anyShotHas(r.platform, 16, s(texts::endLine1())));
    EXPECT_TRUE(r.platform.keys.empty());
}

TEST(Exercise, PaneRevealsEachFinishedGapInItsColour) {
    ExerciseRun r(passageWithGaps(2));
    r.keys({kRight, kAnyKey, kRight, kAnyKey, kAnyKey, kAnyKey, 'k'});
    r.run();
    // Before the first answer only the text right of gap 1's tag was shown.
    const std::string& firstPane = r.platform.shots[0][2];
    EXPECT_NE(firstPane.find("before1"), std::string::npos);
    EXPECT_EQ(firstPane.find("region1"), std::string::npos);
    const std::string row3 = r.row(3);
    const auto at = row3.find("region1");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(r.program.screen.attrAt(static_cast<int>(at) + 1, 3), 0x1C);
    EXPECT_EQ(r.program.screen.attrAt(static_cast<int>(row3.find("before1")) + 1, 3), 0x1F);
}

TEST(Exercise, ReviewPagesThroughTheWholePassageWithUpAndDown) {
    PassageBuilder b;
    b.title(wideTitle());
    for (int i = 1; i <= 30; ++i) {
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        if (i == 3) {
            b.line("L03 []gapone[1] x");
        } else if (i == 25) {
            b.line("L25 []gaptwo[2] y");
        } else {
            b.line("L" + n);
        }
    }
    b.gap("RIGHT.", "WRONGA.", "WRONGB.").gap("RIGHT.", "WRONGA.", "WRONGB.").closing("bye");
    ExerciseRun r(b);
    r.keys({kRight, kAnyKey, kRight, kAnyKey, kAnyKey, kAnyKey, 'f',  // to the review
            0, 0x50, 0, 0x50,                                         // Down twice
            0, 0x48,                                                  // Up once
            '1', 27});  // answers are ignored; Esc ends
    r.run();
    const auto& shots = r.platform.shots;
    const std::size_t firstReview = shots.size() - 7;  // the first Down's 0
    auto topRow = [&](std::size_t i) { return shots[i][2].substr(60, 16); };
    EXPECT_NE(topRow(firstReview).find("L01"), std::string::npos);
    EXPECT_EQ(shots[firstReview][19].find(s(texts::reviewHint())) != std::string::npos, true);
    EXPECT_NE(topRow(firstReview + 2).find("L02"), std::string::npos);
    EXPECT_NE(topRow(firstReview + 4).find("L03"), std::string::npos);
    EXPECT_NE(topRow(firstReview + 6).find("L02"), std::string::npos);
    EXPECT_EQ(r.ex().currentGap, 3);
    EXPECT_EQ(r.ex().reviewLine, 31);
    // In the review the gap regions are in their colour, written in by the scrolling too.
    const std::string finalRow = r.row(4);
    const auto at = finalRow.find("gapone");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(r.program.screen.attrAt(static_cast<int>(at) + 1, 4), 0x1C);
    EXPECT_EQ(r.program.screen.attrAt(20, 19), 0x31);
}

TEST(Exercise, NarrowPassageRunsWithEveryTextInsideTheScreen) {
    PassageBuilder b;
    b.title(narrowTitle());
    b.line("after []short[1] before");
    b.line("x []a much longer region of text[2] y");
    b.gap("RIGHT.", "WRONGA.", "WRONGB.", "short why");
    b.gap("this is a much longer answer, RIGHT.", "WRONGA.", "WRONGB.",
          "a feedback text much too long for one row of the box");
    b.closing("closing line one #and line two of the closing text, long enough to wrap");
    ExerciseRun r(b);
    r.platform.answerMarks[1] = "RIGHT.";
    r.keys({kRight, kAnyKey, kWrong2, kAnyKey, kRight, kAnyKey, kAnyKey, kAnyKey, 'k'});
    r.run();
    const Screen& screen = r.program.screen;
    ASSERT_EQ(screen.width(), 40);
    EXPECT_EQ(r.ex().firstTryCount, 1);
    EXPECT_EQ(r.ex().secondTryCount, 1);

    const auto& first = r.platform.shots[0];
    // The key hints: all three keys, on columns 1-39.
    std::string hints = first[24].substr(0, 39);
    EXPECT_NE(hints.find("F1 - "), std::string::npos);
    EXPECT_NE(hints.find("F10 - "), std::string::npos);
    EXPECT_NE(hints.find("Esc - "), std::string::npos);
    EXPECT_NE(hints[0], ' ');
    EXPECT_EQ(first[24][39], ' ');

    // Each text is pinned to the key reads where it must stand, and to no other: the shots are
    // taken at every key read, in the order of the keys above.
    const auto shotsWhere = [&](const auto& holds) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < r.platform.shots.size(); ++i) {
            if (holds(r.platform.shots[i])) {
                at.push_back(i);
            }
        }
        return at;
    };
    // The long answer goes on to its window's second row while gap 2 is asked: before the
    // wrong try, after its feedback (which covers the windows) and under the praise.
    const auto wrapped = shotsWhere([](const auto& shot) {
        for (int w = 0; w < 3; ++w) {
            const std::string& top = shot[static_cast<std::size_t>(17 + 2 * w)];
            const std::string& bottom = shot[static_cast<std::size_t>(18 + 2 * w)];
            if (top.find("RIGHT.") != std::string::npos &&
                bottom.find("this is") != std::string::npos) {
                return true;
            }
        }
        return false;
    });
    EXPECT_EQ(wrapped, (std::vector<std::size_t>{2, 4, 5}));
    // The long feedback is shown whole over two rows of the message box, at the wrong try.
    const auto fullFeedback = shotsWhere([](const auto& shot) {
        const std::string both = shot[16] + shot[17] + shot[18];
        return both.find("a feedback") != std::string::npos &&
               both.find("one row of the box") != std::string::npos;
    });
    EXPECT_EQ(fullFeedback, (std::vector<std::size_t>{3}));

    // End boxes on columns 5-35, at the key read after the last gap.
    const auto endBoxes = shotsWhere([](const auto& shot) {
        return shot[15].find(s(texts::endLine1())) != std::string::npos &&
               shot[18].find(s(texts::endLine2())) != std::string::npos;
    });
    EXPECT_EQ(endBoxes, (std::vector<std::size_t>{6}));
    for (const std::size_t i : endBoxes) {
        EXPECT_EQ(static_cast<unsigned char>(r.platform.shots[i][14][4]), 201);
        EXPECT_EQ(static_cast<unsigned char>(r.platform.shots[i][14][34]), 187);
    }

    // The board across the whole width; every figure with its colon on the screen.
    EXPECT_EQ(screen.charAt(1, 6), 201);
    EXPECT_EQ(screen.charAt(40, 6), 187);
    const std::string board = [&] {
        std::string all;
        for (int row = 7; row <= 19; ++row) {
            all += rowText(screen, row) + "\n";
        }
        return all;
    }();
    EXPECT_NE(board.find("2  :"), std::string::npos) << cp862ToUtf8(board);
    EXPECT_NE(board.find("75%  :"), std::string::npos) << cp862ToUtf8(board);
    EXPECT_NE(board.find("closing line one"), std::string::npos) << cp862ToUtf8(board);
    EXPECT_NE(board.find("and line two of the"), std::string::npos) << cp862ToUtf8(board);
    EXPECT_NE(board.find("long enough to wrap"), std::string::npos) << cp862ToUtf8(board);
}

TEST(Exercise, HelpScrollingAndOtherKeysLeaveTheGapAsItWas) {
    ExerciseRun r(passageWithGaps(1));
    r.keys({kWrong2, kAnyKey,                 // one wrong try
            0,       0x3B,    kAnyKey,        // F1 and the key that closes the help screen
            0,       0x48,    0,       0x50,  // Up, Down
            'x',     13,      0,       0x47,  // ignored keys
            27,      'k',                     // leave? no
            kWrong2, kAnyKey,                 // the same wrong answer again: no try counted
            kRight,  kAnyKey, kAnyKey, kAnyKey, 'k'});
    r.run();
    EXPECT_EQ(shotsWith(r.platform, 17, s(texts::alreadyChosen())), 1);
    EXPECT_EQ(r.ex().secondTryCount, 1);
    EXPECT_EQ(r.ex().failedCount, 0);
    EXPECT_EQ(r.platform.bells, 0);
    EXPECT_TRUE(r.platform.keys.empty());
}

TEST(Exercise, WideBoardClosingTextTooLongForItsRowGoesOnBelow) {
    const std::string closing =
        "first words of a closing text that is longer than the sixty-five cells";
    ASSERT_GT(closing.size(), 65U);
    ExerciseRun r(passageWithGaps(1).closing(closing));
    r.keys({kRight, kAnyKey, kAnyKey, kAnyKey, 'k'});
    r.run();
    // Read from the right: the row on the board's row 8 holds the text's stored end.
    const std::string row8 = rowText(r.program.screen, 14, 6, 70);
    const std::string row9 = rowText(r.program.screen, 15, 6, 70);
    EXPECT_NE(row8.find("than the sixty-five cells"), std::string::npos);
    EXPECT_EQ(row8.back(), 's');
    EXPECT_EQ(row9.substr(row9.size() - 6), " first");
    EXPECT_EQ(row8.find("first"), std::string::npos);
}

using Outcome = GapOutcome;

void expectGap(const GapRecord& g, int gap, Outcome outcome, std::vector<int> wrong) {
    EXPECT_EQ(g.gap, gap);
    EXPECT_EQ(g.outcome, outcome) << "gap " << gap;
    EXPECT_EQ(g.wrong, wrong) << "gap " << gap;
    EXPECT_EQ(g.answer, "RIGHT") << "gap " << gap;
}

TEST(ExerciseRecord, FinishedExerciseHoldsTheBoardsFiguresAndEachGapsWay) {
    ExerciseRun r(passageWithGaps(4));
    // Started just before the clock wraps: the time spent is still right.
    r.platform.clock = 0xFFFFF000U;
    r.platform.msPerKey = 250;
    r.keys({kRight, kAnyKey,                                      // gap 1: first try
            kWrong3, kAnyKey, kRight, kAnyKey,                    // gap 2: second, after 3
            kWrong2, kAnyKey, kWrong2, kAnyKey, kRight, kAnyKey,  // gap 3: 2 chosen twice
            kWrong3, kAnyKey, kWrong2, kAnyKey,                   // gap 4: missed
            kAnyKey, kAnyKey, 'k'});
    r.run();
    ASSERT_EQ(r.records.size(), 1U);
    const ExerciseRecord& rec = r.records[0];
    EXPECT_FALSE(r.boardShownAtRecord);
    EXPECT_EQ(boardFigures(r.program.screen),
              (std::vector<std::string>{std::to_string(rec.gaps), std::to_string(rec.firstTry),
                                        std::to_string(rec.secondTry), std::to_string(rec.missed),
                                        std::to_string(rec.grade) + "%"}));
    EXPECT_EQ(rec.gaps, 4);
    EXPECT_EQ(rec.grade, 50);
    EXPECT_TRUE(rec.finished);
    // Sixteen keys up to the last answer; the end boxes' key comes after the record.
    EXPECT_EQ(rec.timeSpentMs, 16U * 250U);
    EXPECT_EQ(rec.passagePath, "/nonexistent/FIXTURE.TXT");
    EXPECT_EQ(rec.title, wideTitle().substr(wideTitle().find_first_not_of(' ')));
    ASSERT_EQ(rec.gapRecords.size(), 4U);
    expectGap(rec.gapRecords[0], 1, Outcome::FirstTry, {});
    expectGap(rec.gapRecords[1], 2, Outcome::SecondTry, {3});
    expectGap(rec.gapRecords[2], 3, Outcome::SecondTry, {2});
    expectGap(rec.gapRecords[3], 4, Outcome::Missed, {3, 2});
    // Each gap's time runs from its answers to its end, so together they make the whole.
    std::vector<std::int64_t> spent;
    for (const GapRecord& g : rec.gapRecords) {
        spent.push_back(g.spentMs);
    }
    EXPECT_EQ(spent, (std::vector<std::int64_t>{2 * 250, 4 * 250, 6 * 250, 4 * 250}));
}

TEST(ExerciseRecord, LeftExerciseHoldsTheGapsNotReached) {
    ExerciseRun r(passageWithGaps(3));
    r.platform.msPerKey = 250;
    r.keys({kRight, kAnyKey,   // gap 1
            kWrong2, kAnyKey,  // one try on gap 2
            27, 'f',           // leave
            kAnyKey});         // the board
    r.run();
    ASSERT_EQ(r.records.size(), 1U);
    const ExerciseRecord& rec = r.records[0];
    EXPECT_FALSE(r.boardShownAtRecord);
    EXPECT_EQ(boardFigures(r.program.screen),
              (std::vector<std::string>{"3", "1", "0", "0", "33%"}));
    EXPECT_FALSE(rec.finished);
    EXPECT_EQ(rec.gaps, 3);
    EXPECT_EQ(rec.firstTry, 1);
    EXPECT_EQ(rec.secondTry + rec.missed, 0);
    EXPECT_EQ(rec.grade, 33);
    // The time spent runs on past the last answer to the yes that leaves: six keys.
    EXPECT_EQ(rec.timeSpentMs, 6U * 250U);
    ASSERT_EQ(rec.gapRecords.size(), 3U);
    expectGap(rec.gapRecords[0], 1, Outcome::FirstTry, {});
    // The wrong try on the gap being worked on is kept, though the gap was not finished.
    expectGap(rec.gapRecords[1], 2, Outcome::NotReached, {2});
    expectGap(rec.gapRecords[2], 3, Outcome::NotReached, {});
    // A gap left unfinished took no time of its own.
    EXPECT_EQ(rec.gapRecords[0].spentMs, 2 * 250);
    EXPECT_EQ(rec.gapRecords[1].spentMs, 0);
    EXPECT_EQ(rec.gapRecords[2].spentMs, 0);
}

TEST(ExerciseRecord, EveryExerciseStartsWithNoOutcomes) {
    ExerciseRun r(passageWithGaps(1));
    r.keys({kWrong2, kAnyKey, kWrong3, kAnyKey, kAnyKey, kAnyKey, 'k'});
    r.run();
    r.keys({27, 'f', kAnyKey, kAnyKey, 'k'});  // left on the last gap: the passage has ended
    r.run();
    ASSERT_EQ(r.records.size(), 2U);
    expectGap(r.records[0].gapRecords[0], 1, Outcome::Missed, {2, 3});
    expectGap(r.records[1].gapRecords[0], 1, Outcome::NotReached, {});
}

TEST(Exercise, PassageWithoutGapsGoesStraightToTheBoard) {
    PassageBuilder b;
    b.line("no gaps here");
    ExerciseRun r(b);
    r.keys({kAnyKey, kAnyKey, 'k'});
    r.run();
    EXPECT_TRUE(r.ex().passageFinished);
    const std::string grade = "0" + s(texts::gradeLabel());
    EXPECT_EQ(rowText(r.program.screen, 12, 71 - static_cast<int>(grade.size()), 70), grade);
}

}  // namespace
}  // namespace zorvin::test
