#pragma once
// The command line: zorvin [OPTIONS] [DIRECTORY].

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Displays.h"
#include "displays/terminal/TerminalQuirks.h"
#include "passage/TextEncoding.h"

namespace zorvin {

struct CommandLine {
    Display display = Display::Terminal;
    // --display was given; otherwise the display follows from how the program was started.
    bool displayChosen = false;
    std::string keysPath = "-";  // "-" is standard input
    // --keys was given: the window display too takes its keys from the script.
    bool scripted = false;
    std::string screenPath;  // empty or "-": standard output
    std::string eventsPath;  // empty: no event log; "-": standard error
    // Terminal pacing of box animations; the display's own default when not given.
    std::optional<int> animMs;
    bool mute = false;
    // Terminal: the handling of Hebrew for a terminal emulator that needs it; found from the
    // environment when not given.
    std::optional<BidiFix> bidi;
    // Window: the first size in whole steps of 640x400 (0: what fits the screen), and where
    // its picture is written at every "snap" (empty: nowhere).
    int scale = 0;
    std::string pngPattern;
    bool check = false;
    std::vector<std::string> checkPaths;
    // --convert FILE OUTPUT: a passage or dictionary written in the other form.
    bool convert = false;
    std::vector<std::string> convertPaths;
    // --page FOLDER OUTPUT: the web page written with the folder's passages inside.
    bool page = false;
    std::vector<std::string> pagePaths;
    // --scorm SOURCE OUTPUT: a learning-platform package of a passage or a folder's passages,
    // with its title, identifier and pass mark (--title, --id, --mastery) when given.
    bool scorm = false;
    std::vector<std::string> scormPaths;
    std::string packageTitle;
    std::string packageId;
    std::optional<int> masteryScore;
    // --drop-points: with --convert, a pointed text is written without its points (code page
    // 862 has none) instead of being refused.
    bool dropPoints = false;
    // The encoding that --check and --convert read files in; told from the bytes when not
    // given.
    std::optional<TextEncoding> encoding;
    // Where each ended exercise is appended; empty: nothing is written.
    std::string resultsPath;
    // The pupil named in the results; empty: the login name.
    std::string pupil;
    bool report = false;
    std::vector<std::string> reportPaths;
    bool csv = false;
    bool help = false;
    bool version = false;
    // The passage directory; "." when none is given.
    std::string directory = ".";
};

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// args without the program name. Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The usage text for --help.
std::string usageText();

// The line after the reason for a bad command line: where the options are told. The whole
// usage would push the reason off a small terminal.
std::string usageHint();

}  // namespace zorvin
