// The built program in its window (SDL's dummy video driver): the same scripts give the same
// screens and events as the headless display, its pictures show those screens, and signals
// end it in order.

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "displays/window/PngFile.h"
#include "platform/Errors.h"
#include "support/PictureCheck.h"
#include "text/Cp862.h"
#include "window/PngRead.h"

namespace zorvin::test {
namespace {

// Runs the program on sample passages and compares what it wrote with what it drew. copyPassage
// puts a passage into a Sandbox, runWith plays kTour there and collects the screen dumps and
// events, and parseDumps turns the dumps into cells that can be held against the PNG pictures.
// Dumps and pictures are paired by order alone: the first dump belongs to picture number 1. The
// later tests do without the tour and look at how a run starts and how it ends.
const fs::path kPassages = fs::path(ZORVIN_CONTENT_DIR) / "passages";

// The cells of one screen dump, as the renderer reads them.
struct DumpCells {
    int columns = 0;
    // Row by row, 25 rows of columns cells: the cell at row r and column c, both from 0, is r *
    // columns + c. points has the same size and order.
    std::vector<Cell> cells;
    std::vector<CellPoints> points;  // the Hebrew points that follow a letter in the dump
    int cursorCol = 0;
    int cursorRow = 0;
    render::CellView view() const { return {columns, cells, cursorCol, cursorRow, true, points}; }
};

// The cells of one dump row: each character, with the points that follow it.
void readRow(const std::string& line, DumpCells& d, int r) {
    // Starts before the first cell, since c moves on only when a character arrives; points leave
    // it where it is and so join the letter before them.
    int c = -1;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        // The lead byte tells the length of the UTF-8 character: 0x41 gives 1, 0xD7 gives 2, 0xE2
        // gives 3. It has to be unsigned, or a byte above 0x7F could compare as negative and pass
        // for ASCII.
        n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string ch = line.substr(i, n);
        i += n;
        // Only two-byte characters are decoded, which covers the Hebrew block; the others get 0.
        // The bytes D6 B8 give 0x16 << 6 | 0x38 = 0x5B8, and its low byte B8 is what the cell's
        // points receive below.
        const char32_t cp = ch.size() == 2 ? (((ch[0] & 0x1F) << 6) | (ch[1] & 0x3F)) : 0;
        const auto at = [&] { return static_cast<std::size_t>(r * d.columns + c); };
        if (isPointCode(cp) && c >= 0) {
            d.points[at()].add(static_cast<std::uint8_t>(cp & 0xFF));
            continue;
        }
        // Characters beyond the last column are dropped, as they would otherwise land in the next
        // row's cells or past the end of the vector.
        if (++c >= d.columns) {
            return;
        }
        d.cells[at()].ch = static_cast<std::uint8_t>(utf8ToCp862(ch)[0]);
    }
}

// Each dump is a header, 25 lines of text, 25 lines of attributes and an end line. The lines are
// taken strictly in that order, so a header that does not parse means the place is lost: the test
// is marked failed and the screens read so far are returned.
std::vector<DumpCells> parseDumps(const std::string& text) {
    std::vector<DumpCells> out;
    std::istringstream in(text);
    std::string header;
    while (std::getline(in, header)) {
        DumpCells d;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int col = 0;
        int row = 0;
        int rows = 0;
        if (std::sscanf(header.c_str(), "screen %dx%d window=%d,%d,%d,%d cursor=%d,%d", &d.columns,
                        &rows, &left, &top, &right, &bottom, &col, &row) != 8) {
            ADD_FAILURE() << "not a dump header: " << header;
            return out;
        }
        // The header counts the cursor from 1 within a window that itself counts from 1, while the
        // cells count from 0, hence the 2: left 1 and col 1 give column 0, left 3 and col 5 give
        // column 6.
        d.cursorCol = left + col - 2;
        d.cursorRow = top + row - 2;
        d.cells.resize(static_cast<std::size_t>(d.columns) * 25);
        d.points.resize(static_cast<std::size_t>(d.columns) * 25);
        std::string line;
        // r < 25 stands first so that the loop ends without reading a 26th line, which is already
        // the first line of attributes.
        for (int r = 0; r < 25 && std::getline(in, line); ++r) {
            readRow(line, d, r);
        }
        for (int r = 0; r < 25 && std::getline(in, line); ++r) {
            for (int c = 0; c < d.columns; ++c) {
                // An attribute is two hex digits without a separator: column 3 is read from
                // characters 6 and 7, and "9E" becomes 0x9E.
                d.cells[static_cast<std::size_t>(r * d.columns + c)].attr =
                    static_cast<std::uint8_t>(
                        std::stoi(line.substr(static_cast<std::size_t>(c) * 2, 2), nullptr, 16));
            }
        }
        std::getline(in, line);  // "end"
        out.push_back(std::move(d));
    }
    return out;
}

// The first n characters of a title: bytes of code page 862, or letters with their points in
// UTF-8 (a pointed passage).
std::string firstLetters(const std::string& title, std::size_t n) {
    // A byte with both top bits set is taken as the start of a UTF-8 character. The Hebrew letters
    // of code page 862 are 0x80 to 0x9A and never have both, so a title of such letters is cut by
    // bytes.
    if (std::none_of(title.begin(), title.end(),
                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0xC0; })) {
        return title.substr(0, n);
    }
    std::size_t letters = 0;
    std::size_t i = 0;
    while (i < title.size()) {
        const auto lead = static_cast<unsigned char>(title[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const char32_t cp =
            len == 2 ? static_cast<char32_t>(((lead & 0x1F) << 6) | (title[i + 1] & 0x3F)) : 0;
        // Points are not counted, and the loop stops at the character after the nth rather than at
        // the nth, so the last letter kept also keeps its points.
        if (!isPointCode(cp) && letters++ == n) {
            break;
        }
        i += len;
    }
    return title.substr(0, i);
}

// A sample passage copied with a title that makes it a 40- or an 80-column passage (the width
// follows the title's length), with its dictionary.
void copyPassage(const Sandbox& box, const std::string& name, int columns) {
    std::ifstream in(kPassages / name, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The title is the first line. The line end stays with the rest of the data, so the new title
    // needs none of its own; a passage without "\r\n" would make substr(end) throw.
    const std::size_t end = data.find("\r\n");
    std::string title = data.substr(0, end);
    title.erase(0, title.find_first_not_of(' '));
    title.erase(title.find_last_not_of(' ') + 1);
    // A title repeated four times with one space has 4 * 15 + 1 = 61 characters when it is 15
    // long, so from that length on the wide title reaches the full 60. The narrow one stops at 36.
    title = columns == 40 ? firstLetters(title, 36)
                          : firstLetters(title + " " + title + title + title, 60);
    box.write(box.cwd() / "lessons" / name, title + data.substr(end));
    const std::string base = name.substr(0, name.size() - 4);
    // The dictionary is optional: a passage without a .MIL file of the same name is copied alone.
    if (fs::exists(kPassages / (base + ".MIL"))) {
        fs::copy_file(kPassages / (base + ".MIL"), box.cwd() / "lessons" / (base + ".MIL"));
    }
}

std::vector<std::string> samplePassages() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kPassages)) {
        if (entry.path().extension() == ".TXT") {
            names.push_back(entry.path().filename().string());
        }
    }
    // A directory is listed in no particular order. Sorting makes front(), which several tests
    // use, the same passage in each run.
    std::sort(names.begin(), names.end());
    return names;
}

// A pupil's way through the passage, the dictionary (with its blinking word) and the help
// page among it, a snap at every step.
const std::string kTour =
    "snap Space snap x snap x snap Enter snap F1 snap x snap Down snap PgDn snap PgUp snap "
    "F10 snap Down snap Down snap Enter snap Esc snap Esc snap 1 snap 2 snap 3 snap 1 snap "
    "2 snap 3 snap 1 snap 2 snap 3 snap 1 snap 2 snap 3 snap Esc snap k snap Esc snap f snap";

struct ScriptedRun {
    RunResult result;
    std::string dumps;
    std::string events;
};

// The output files carry the display's name, so a headless and a window run can share one sandbox
// without overwriting each other's results. The extra options go in ahead of the lessons
// directory, which stays the last argument.
ScriptedRun runWith(const Sandbox& box, const std::string& display,
                    std::vector<std::string> extra) {
    box.write(box.io("keys"), kTour);
    std::vector<std::string> args = {"--display=" + display, "--keys=" + box.io("keys"),
                                     "--screen=" + box.io(display + ".screen"),
                                     "--events=" + box.io(display + ".events")};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("lessons");
    ScriptedRun run;
    run.result = runZorvin(box, args);
    run.dumps = box.read(box.io(display + ".screen"));
    run.events = box.read(box.io(display + ".events"));
    return run;
}

class WindowRun : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite and changes this process's environment, which a
    // started program inherits unless it is given another.
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(WindowRun, SameScreensAndEventsAsHeadlessAndPicturesThatShowThem) {
    const std::vector<std::string> names = samplePassages();
    ASSERT_GE(names.size(), 3u);
    for (const std::string& name : names) {
        for (int columns : {40, 80}) {
            SCOPED_TRACE(name + " in " + std::to_string(columns) + " columns");
            Sandbox box;
            copyPassage(box, name, columns);
            const ScriptedRun headless = runWith(box, "headless", {});
            const ScriptedRun window =
                runWith(box, "window", {"--scale=1", "--png=" + box.io("shot-%03d.png")});
            EXPECT_NE(headless.result.exitCode, -1);
            EXPECT_EQ(window.result.exitCode, headless.result.exitCode) << window.result.err;
            ASSERT_FALSE(headless.dumps.empty());
            // The dumps and the event logs are compared as whole texts, so the order and the times
            // in the log must agree as well.
            EXPECT_EQ(window.dumps, headless.dumps);
            EXPECT_EQ(window.events, headless.events);
            EXPECT_NE(headless.dumps.find("screen " + std::to_string(columns) + "x25"),
                      std::string::npos);

            // A pointed passage shows its points (qamats, U+05B8, in UTF-8 here).
            std::ifstream source(kPassages / name, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(source)),
                                   std::istreambuf_iterator<char>());
            // Only a passage that has the point in its source is held to this; the others pass by.
            if (text.find("\xD6\xB8") != std::string::npos) {
                EXPECT_NE(headless.dumps.find("\xD6\xB8"), std::string::npos)
                    << "the points never showed";
            }

            const std::vector<DumpCells> screens = parseDumps(window.dumps);
            ASSERT_FALSE(screens.empty());
            for (std::size_t i = 0; i < screens.size(); ++i) {
                // Screens count from 0 and pictures from 1, so screens[0] is compared with
                // shot-001.png.
                const std::string png =
                    numberedPath(box.io("shot-%03d.png"), static_cast<int>(i) + 1);
                const PngPicture pic = readPng(png);
                // readPng gives width 0 for a missing or unreadable file, so this stops the test
                // before an empty picture is compared.
                ASSERT_GT(pic.width, 0) << png;
                ASSERT_EQ(pictureMismatch(pic.picture(), 1, screens[i].view()), "") << png;
                ASSERT_EQ(pointsMismatch(pic.picture(), 1, screens[i].view()), "") << png;
            }
            // One number further there must be no file: after 40 screens shot-041.png may not
            // exist. With the loop above this means exactly one picture for each dump.
            EXPECT_FALSE(fs::exists(
                numberedPath(box.io("shot-%03d.png"), static_cast<int>(screens.size()) + 1)));
        }
    }
}

TEST_F(WindowRun, PicturesAtLargerScalesShowTheSameCells) {
    const std::string name = samplePassages().front();
    for (const auto& [columns, scale] : {std::pair{40, 3}, std::pair{80, 2}}) {
        {
            SCOPED_TRACE(std::to_string(columns) + " columns at scale " + std::to_string(scale));
            Sandbox box;
            copyPassage(box, name, columns);
            const ScriptedRun window =
                runWith(box, "window",
                        {"--scale=" + std::to_string(scale), "--png=" + box.io("shot-%d.png")});
            EXPECT_EQ(window.result.exitCode, exitcode::kScriptEnded) << window.result.err;
            const std::vector<DumpCells> screens = parseDumps(window.dumps);
            // The largest index used below is 11, so twelve screens are needed before any is
            // looked at.
            ASSERT_GE(screens.size(), 12u);
            // The opening text, the passage and the dictionary.
            for (std::size_t i : {2u, 5u, 11u}) {
                // Indexes 2, 5 and 11 are pictures 3, 6 and 12: the snaps after Space and x, after
                // F1, and after F10 and Down in kTour.
                const PngPicture pic = readPng(box.io("shot-" + std::to_string(i + 1) + ".png"));
                EXPECT_EQ(pic.width, 640 * scale);
                EXPECT_EQ(pic.height, 400 * scale);
                EXPECT_EQ(pictureMismatch(pic.picture(), scale, screens[i].view()), "") << i;
            }
        }
    }
}

TEST_F(WindowRun, StartedWithoutATerminalTheProgramOpensTheWindow) {
    Sandbox box;
    copyPassage(box, samplePassages().front(), 40);
    box.write(box.io("keys"), "snap");
    // Standard input, output and error are files here, as for a program started from the
    // desktop menu; no --display is given.
    const RunResult r = runZorvin(box, {"--keys=" + box.io("keys"), "--screen=" + box.io("screen"),
                                        "--png=" + box.io("shot.png"), "lessons"});
    EXPECT_EQ(r.exitCode, exitcode::kScriptEnded) << r.err;
    // rfind with position 0 only asks whether the text starts this way. The first screen has 80
    // columns although the passage was copied as a 40-column one.
    EXPECT_EQ(box.read(box.io("screen")).rfind("screen 80x25 ", 0), 0u);
    // A pattern without %d gets its number before the extension, so shot.png is written as
    // shot-1.png.
    EXPECT_GT(readPng(box.io("shot-1.png")).width, 0) << "the window wrote its picture";
}

// The event log of a window on the pupil's keyboard is checked as the headless one is: a full
// disk ends the run with code 1 and says so.
TEST_F(WindowRun, AnEventLogThatCannotBeWrittenEndsTheRun) {
    Sandbox box;
    copyPassage(box, samplePassages().front(), 40);
    // /dev/full can be opened, but each write to it fails as on a full disk, so the error arises
    // without filling one.
    const RunResult r =
        runZorvin(box, {"--display=window", "--mute", "--events=/dev/full", "lessons"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.ends_with("zorvin: /dev/full: cannot write: No space left on device\n"))
        << r.err;
}

// Started on the pupil's keyboard, the window is sent sig while it waits.
int endBySignal(int sig, std::string& events) {
    Sandbox box;
    PipeDriver driver(
        box, {"--display=window", "--mute", "--events=" + box.io("events"), kPassages.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The first tone in the log shows that the run is under way; a signal sent earlier could hit
    // the program while it is still starting. Tones are expected in the log in spite of --mute.
    // After 30 seconds the signal is sent anyway, so a run that never sounds a tone does not hang
    // the test.
    while (box.read(box.io("events")).find(" tone ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(driver.pid(), sig);
    // The log is read only after the program has ended, because its exit line is written last.
    const int code = driver.wait();
    events = box.read(box.io("events"));
    return code;
}

TEST_F(WindowRun, SigtermAndSigintEndTheRunInOrder) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        std::string events;
        EXPECT_EQ(endBySignal(sig, events), 0);
        // Tells a run that never got going, where the wait above ran out, from one that ended
        // wrongly on the signal.
        ASSERT_NE(events.find(" tone "), std::string::npos) << "the window was running";
        EXPECT_NE(events.find(" exit 0\n"), std::string::npos) << events;
    }
}

}  // namespace
}  // namespace zorvin::test
