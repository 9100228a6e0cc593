// The one wait policy every display waits by, driven through a fake display whose clock moves
// only when it is waited on: what it presents, how long each key test waits, and what wakes a
// wait.

#include "platform/WaitPolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace zorvin {
namespace {

// Keys arrive at set times; every call is written down ("present", "wait 10", "sleep 5",
// "rest" for a key wait about to take time, "take 97").
class FakeDisplay : public WaitingDisplay {
  public:
    void present() override {
        log.push_back("present");
        now += presentCostMs;
    }
    bool keyReady() override {
        arrive();
        return !ready.empty();
    }
    int takeKey() override {
        const int code = ready.front();
        ready.erase(ready.begin());
        log.push_back("take " + std::to_string(code));
        return code;
    }
    void waitForKey(int timeoutMs) override {
        log.push_back("wait " + std::to_string(timeoutMs));
        // Wakes at the next key's arrival when it comes first.
        const auto next = arrivals.begin();
        if (next != arrivals.end() && (timeoutMs < 0 || next->first <= now + timeoutMs)) {
            now = std::max(now, next->first);
        } else if (timeoutMs >= 0) {
            now += timeoutMs;
        } else {
            ended = exitcode::kOk;  // nothing will ever come: the test has gone wrong
        }
        arrive();
        closeIfDue();
    }
    void sleep(int ms) override {
        log.push_back("sleep " + std::to_string(ms));
        now += ms;
        closeIfDue();
    }
    double nowMs() override { return now; }
    int msToWake() override {
        if (blinkEveryMs <= 0) {
            return -1;
        }
        return blinkEveryMs - static_cast<int>(std::fmod(now, blinkEveryMs));
    }
    void keyWaitBegins() override { log.push_back("rest"); }
    std::optional<int> endedWith() override { return ended; }

    int presents() const { return static_cast<int>(std::count(log.begin(), log.end(), "present")); }
    std::vector<std::string> waits() const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            if (entry.starts_with("wait") || entry.starts_with("sleep")) {
                out.push_back(entry);
            }
        }
        return out;
    }

    double now = 0;
    double presentCostMs = 0;
    std::multimap<double, int> arrivals;  // time -> code
    std::vector<int> ready;
    int blinkEveryMs = 0;
    std::optional<double> closeAt;
    std::optional<int> ended;
    std::vector<std::string> log;

  private:
    void arrive() {
        while (!arrivals.empty() && arrivals.begin()->first <= now) {
            ready.push_back(arrivals.begin()->second);
            arrivals.erase(arrivals.begin());
        }
    }
    void closeIfDue() {
        if (closeAt && now >= *closeAt) {
            ended = 7;
        }
    }
};

constexpr WaitTimes kPerson{
    .firstKeyTestMs = 10, .loopKeyTestMs = 100, .pausesEndKeyLoop = true, .frameMs = 12};
constexpr WaitTimes kScript{.firstKeyTestMs = 0,
                            .loopKeyTestMs = WaitTimes::kUntilKey,
                            .pausesEndKeyLoop = false,
                            .frameMs = 0};

// A run of the core's calls: "t" a key test, "r" a key read, "d" a delay of 5 ms, "f" an
// animation step.
void run(WaitPolicy& waits, const std::string& calls) {
    for (const char c : calls) {
        switch (c) {
            case 't':
                waits.keyWaiting();
                break;
            case 'r':
                waits.readKey();
                break;
            case 'd':
                waits.pause(5);
                break;
            case 'f':
                waits.frameDrawn();
                break;
            default:
                FAIL() << "no call " << c;
        }
    }
}

struct KeyTestCase {
    const char* what;
    WaitTimes times;
    const char* calls;
    std::vector<std::string> waits;
};

// A key test that finds nothing waits its first time; right after another empty one it waits
// its loop time; a pause between makes it a first look again for a person's display, but not
// for a key script, which counts keyboard calls only.
TEST(WaitPolicy, SecondEmptyKeyTestInARowWaitsLonger) {
    const std::vector<KeyTestCase> cases = {
        {"first looks and loops", kPerson, "ttt", {"wait 10", "wait 100", "wait 100"}},
        {"a pause ends the loop", kPerson, "ttdt", {"wait 10", "wait 100", "sleep 5", "wait 10"}},
        {"a frame ends the loop", kPerson, "ttft", {"wait 10", "wait 100", "sleep 12", "wait 10"}},
        {"a script looks at once, then waits for a key", kScript, "tt", {"wait -1"}},
        {"a script's loop goes on over pauses", kScript, "tdt", {"sleep 5", "wait -1"}},
        {"frames take a script no time", kScript, "tft", {"wait -1"}},
    };
    for (const KeyTestCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisplay display;
        display.arrivals.insert({100000, 'k'});  // far off: every timed wait runs out
        WaitPolicy waits(display, c.times);
        run(waits, c.calls);
        EXPECT_EQ(display.waits(), c.waits);
    }
}

// A key read, or a key test that found a key, starts the count again.
TEST(WaitPolicy, AKeyFoundOrReadEndsTheLoop) {
    FakeDisplay display;
    display.arrivals = {{15, 'a'}, {20, 'b'}, {100000, 'z'}};
    WaitPolicy waits(display, kPerson);
    EXPECT_FALSE(waits.keyWaiting());  // 0..10
    EXPECT_TRUE(waits.keyWaiting());   // the loop wait, cut short by 'a' at 15
    EXPECT_EQ(waits.readKey(), 'a');
    EXPECT_TRUE(waits.keyWaiting());  // a first look again, whose 10 ms find 'b' at 20
    EXPECT_EQ(display.waits(), (std::vector<std::string>{"wait 10", "wait 100", "wait 10"}));
    EXPECT_EQ(display.now, 20);
    EXPECT_EQ(waits.readKey(), 'b');
}

// Every call presents before it waits, and again after each wake-up; a key test that finds a
// key and a frame without a pause present once and wait not at all.
TEST(WaitPolicy, EveryWaitPresentsFirst) {
    FakeDisplay display;
    display.ready = {'x', 'y'};
    WaitPolicy waits(display, kPerson);
    EXPECT_TRUE(waits.keyWaiting());
    EXPECT_EQ(display.log, (std::vector<std::string>{"present"}));
    display.log.clear();
    EXPECT_EQ(waits.readKey(), 'x');
    EXPECT_EQ(display.log, (std::vector<std::string>{"present", "rest", "take 120"}));
    display.log.clear();
    waits.pause(30, [&] { display.log.push_back("tone"); });
    EXPECT_EQ(display.log, (std::vector<std::string>{"present", "tone", "sleep 30", "present"}));

    FakeDisplay still;
    WaitPolicy noFrames(still, kScript);
    noFrames.frameDrawn();
    EXPECT_EQ(still.presents(), 0) << "steps nobody sees paced are not shown";
}

// A pause ends at its deadline on the display's clock, however many times the blink wakes it,
// and keys typed meanwhile stay for later; a key read sleeps until the key, presenting at every
// change of the blink.
TEST(WaitPolicy, DeadlinesAndBlinkWakes) {
    FakeDisplay display;
    display.blinkEveryMs = 300;
    display.arrivals = {{400, 'k'}};
    WaitPolicy waits(display, kPerson);
    waits.pause(1000);
    EXPECT_EQ(display.waits(),
              (std::vector<std::string>{"sleep 300", "sleep 300", "sleep 300", "sleep 100"}));
    EXPECT_EQ(display.presents(), 5);
    EXPECT_EQ(display.now, 1000);

    display.log.clear();
    display.arrivals = {{1700, 'q'}};
    display.ready.clear();
    EXPECT_EQ(waits.readKey(), 'q');
    EXPECT_EQ(display.waits(), (std::vector<std::string>{"wait 200", "wait 300", "wait 300"}));
    EXPECT_EQ(display.now, 1700);
    EXPECT_EQ(display.presents(), 4);

    // A deadline already past (a pause of no time) does not wait.
    display.log.clear();
    waits.pause(-5);
    EXPECT_TRUE(display.waits().empty());

    // On a clock finer than a millisecond, where presenting takes time, a pause still lasts
    // its whole time in one wait, rounded up, and never spins on waits of nothing.
    FakeDisplay fine;
    fine.presentCostMs = 0.4;
    WaitPolicy fineWaits(fine, kPerson);
    fineWaits.pause(10);
    EXPECT_EQ(fine.waits(), (std::vector<std::string>{"sleep 10"}));
    EXPECT_GE(fine.now, 10);
}

// A display that ends the run (its window closed) has it end at that wait with its code, and
// nothing is read.
TEST(WaitPolicy, ADisplayEndsTheRunAtAWait) {
    for (const bool inPause : {false, true}) {
        SCOPED_TRACE(inPause ? "in a pause" : "waiting for a key");
        FakeDisplay display;
        display.closeAt = 50;
        display.arrivals = {{100, 'k'}};
        display.blinkEveryMs = 30;
        WaitPolicy waits(display, kPerson);
        try {
            if (inPause) {
                waits.pause(1000);
            } else {
                waits.readKey();
            }
            FAIL() << "the wait went on after the display ended the run";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 7);
        }
        EXPECT_EQ(display.now, 60);
        EXPECT_EQ(std::count(display.log.begin(), display.log.end(), "take 107"), 0);
    }
}

}  // namespace
}  // namespace zorvin
