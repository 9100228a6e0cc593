// A whole exercise over the largest passage the model holds (254 text lines, 50 gaps): every
// gap answered (right at once, after one wrong try, or given up), some scrolling, the end
// boxes, the results board, and a review paged through to its end and back.

#include <benchmark/benchmark.h>

#include <string>

#include "exercise/PassageFixture.h"
#include "exercise/QuestionLoop.h"
#include "model/Program.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace {

using zorvin::test::FakePlatform;
using zorvin::test::PassageBuilder;

constexpr int kRight = -1;
constexpr int kWrong = -2;

// Answer tokens become the key of the window that shows the answer.
class BenchPlatform : public FakePlatform {
  public:
    int readKey() override {
        if (!keys.empty() && keys.front() < 0) {
            const char* mark = keys.front() == kRight ? "RIGHT." : "WRONGA.";
            for (int i = 1; i <= 3; ++i) {
                if (zorvin::test::rowText(*screen_, 16 + 2 * i).find(mark) != std::string::npos) {
                    keys.front() = '0' + i;
                }
            }
        }
        return FakePlatform::readKey();
    }
};

PassageBuilder largestPassage() {
    PassageBuilder b;
    b.title(std::string(45, 'T'));
    int gap = 0;
    for (int line = 1; line <= zorvin::kMaxTextLines - 1; ++line) {
        std::string text = "words of line " + std::to_string(line) + " {term" +
                           std::to_string(line) + "} and more words to fill it out";
        if (line % 5 == 0 && gap < zorvin::kMaxGaps) {
            ++gap;
            text = "tail []region words" + std::to_string(gap) + "[" + std::to_string(gap) + "] " +
                   text;
        }
        b.line(text);
    }
    for (int g = 1; g <= gap; ++g) {
        b.gap("RIGHT.", "WRONGA.", "WRONGB.", "why not a", "why not b");
    }
    b.closing("closing words");
    return b;
}

void queueScript(FakePlatform& p) {
    for (int g = 1; g <= zorvin::kMaxGaps; ++g) {
        switch (g % 3) {
            case 0:
                p.type({kRight, ' '});
                break;
            case 1:
                p.type({0, 0x48, 0, 0x48, 0, 0x50, kWrong, ' ', kRight, ' '});
                break;
            default:
                p.type({kWrong, ' ', kWrong, ' '});  // the same wrong answer twice
                p.type({kRight, ' '});
                break;
        }
    }
    p.type({' ', ' ', 'f'});  // end boxes, board, review: yes
    for (int i = 0; i < 40; ++i) {
        p.type({0, 0x50});
    }
    for (int i = 0; i < 40; ++i) {
        p.type({0, 0x48});
    }
    p.type({27});
}

void BM_WholeExercise(benchmark::State& state) {
    const PassageBuilder passage = largestPassage();
    for (auto _ : state) {
        BenchPlatform platform;
        zorvin::Program program(platform);
        passage.into(program);
        queueScript(platform);
        zorvin::runExercise(program);
        benchmark::DoNotOptimize(program.exercise.firstTryCount);
        if (!platform.keys.empty()) {
            state.SkipWithError("the script was not used up");
        }
    }
}
BENCHMARK(BM_WholeExercise)->Unit(benchmark::kMillisecond);

}  // namespace
