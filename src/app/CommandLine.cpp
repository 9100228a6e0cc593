/*
 * Turns the argument list into one CommandLine, or throws UsageError with a message for the user,
 * and builds the help text. A single pass sorts each argument into an option or a plain word;
 * option helpers either store what they recognise or decline, so that the next test in the chain
 * can try. Plain words go to the tool named so far, so a tool's option has to come before its
 * paths. Rules about combinations wait until the pass is over, since options may come in any order
 * among themselves.
 */
#include "app/CommandLine.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/ScormManifest.h"

namespace zorvin {

namespace {

// The value of "--name=VALUE" when arg is that option.
std::optional<std::string> valueOf(const std::string& arg, std::string_view name) {
    // The "=" is part of the prefix, so "--keys" alone gives nullopt, while "--keys=" gives an
    // empty string. Callers rely on that difference to tell a missing option from an empty value.
    const std::string prefix = std::string(name) + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    return arg.substr(prefix.size());
}

// Hands the value back unchanged when there is one, so it can be used straight in an assignment;
// an empty value throws before anything is stored.
std::string needValue(const std::string& value, std::string_view name) {
    if (value.empty()) {
        throw UsageError("option " + std::string(name) + " needs a value: " + std::string(name) +
                         "=FILE");
    }
    return value;
}

// The limit of five characters is tested before the sum, so ms cannot pass 99999 or overflow.
// "250" builds up as 2, 25, 250; a sign or a space is refused as a non-digit.
int parseMilliseconds(const std::string& value) {
    if (value.empty() || value.size() > 5) {
        throw UsageError("--anim-ms needs a number of milliseconds from 0 to 99999");
    }
    int ms = 0;
    for (char c : value) {
        if (c < '0' || c > '9') {
            throw UsageError("--anim-ms needs a number of milliseconds from 0 to 99999");
        }
        ms = ms * 10 + (c - '0');
    }
    return ms;
}

// nullopt for "auto": found from the environment.
std::optional<BidiFix> parseBidi(const std::string& value) {
    if (value == "auto") {
        return std::nullopt;
    }
    // "none" is a real choice and not nullopt, so it stays distinct from "auto". Names must match
    // exactly, in lower case.
    if (value == "none") {
        return BidiFix::None;
    }
    if (value == "mlterm") {
        return BidiFix::Mlterm;
    }
    if (value == "konsole") {
        return BidiFix::Konsole;
    }
    if (value == "kitty") {
        return BidiFix::Kitty;
    }
    throw UsageError("unknown --bidi \"" + value + "\": use auto, none, mlterm, konsole or kitty");
}

int parseMastery(const std::string& value) {
    // The order of the tests matters: std::stoi runs only on one to three digits, so it can
    // neither throw nor overflow. "007" gives 7, "100" passes and "101" is refused.
    if (value.empty() || value.size() > 3 ||
        value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) > 100) {
        throw UsageError("--mastery needs the pass mark in percent, a whole number from 0 to 100");
    }
    return std::stoi(value);
}

// --scorm and the package's choices; false for any other argument.
bool takePackageOption(const std::string& arg, CommandLine& cl) {
    if (arg == "--scorm") {
        cl.scorm = true;
    } else if (auto title = valueOf(arg, "--title")) {
        cl.packageTitle = needValue(*title, "--title");
    } else if (auto id = valueOf(arg, "--id")) {
        cl.packageId = needValue(*id, "--id");
        // The form of the identifier is checked at once, even if --scorm comes later or not at
        // all.
        if (!isPackageIdentifier(cl.packageId)) {
            throw UsageError(
                "--id needs letters, digits, \".\", \"_\" or \"-\", beginning with a letter");
        }
    } else if (auto mastery = valueOf(arg, "--mastery")) {
        cl.masteryScore = parseMastery(*mastery);
    } else {
        return false;
    }
    return true;
}

// Called after the whole line is read, because --title or --id may stand before --scorm.
void checkPackageOptions(const CommandLine& cl) {
    if (cl.scorm && cl.scormPaths.size() != 2) {
        throw UsageError(
            "--scorm needs the passage (or folder) and the package to write: "
            "--scorm PASSAGE.TXT OUTPUT.zip");
    }
    // An empty title or id can only mean that the option was not given, since needValue refuses
    // empty values.
    if (!cl.scorm && (!cl.packageTitle.empty() || !cl.packageId.empty() || cl.masteryScore)) {
        throw UsageError("--title, --id and --mastery go with --scorm");
    }
}

int parseScale(const std::string& value) {
    // The length is tested first, so value[0] exists when it is read. A single character also
    // rules out "10" and "02".
    if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
        throw UsageError("--scale needs a whole number from 1 to 8");
    }
    return value[0] - '0';
}

// The options of the teacher's tools (--check, --convert, --report, --page, --scorm and what
// goes with them); false for any other argument.
bool takeTeacherOption(const std::string& arg, CommandLine& cl) {
    // The tool switches only set flags here; whether they go together is decided at the end of
    // parseCommandLine.
    if (arg == "--check") {
        cl.check = true;
    } else if (arg == "--convert") {
        cl.convert = true;
    } else if (arg == "--page") {
        cl.page = true;
    } else if (arg == "--drop-points") {
        cl.dropPoints = true;
    } else if (arg == "--report") {
        cl.report = true;
    } else if (arg == "--csv") {
        cl.csv = true;
    } else if (auto encoding = valueOf(arg, "--encoding")) {
        cl.encoding = encodingNamed(*encoding);
        // An unknown name leaves cl.encoding empty, which is also its state when the option is
        // absent, so it has to be refused here while the two can still be told apart.
        if (!cl.encoding) {
            throw UsageError("unknown encoding \"" + *encoding +
                             "\": use utf-8, windows-1255 or cp862");
        }
    } else {
        // The package options come last in this chain; their false tells parseCommandLine to try
        // its own options.
        return takePackageOption(arg, cl);
    }
    return true;
}

}  // namespace

// args must not include the program's name, since the first element is read like any other. When
// an option with a value is repeated, the last one wins.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool optionsEnded = false;
    bool haveDirectory = false;
    for (const std::string& arg : args) {
        // A lone "-" counts as a plain word, which lets --convert take it as standard output.
        // After "--" every argument is a plain word, so a file called "-a.txt" can be named.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            // The flags set so far choose the list: in "--check A B" both words become check
            // paths, but in "A --check B" the A has already been taken as the directory.
            if (cl.check) {
                cl.checkPaths.push_back(arg);
            } else if (cl.convert) {
                cl.convertPaths.push_back(arg);
            } else if (cl.report) {
                cl.reportPaths.push_back(arg);
            } else if (cl.page || cl.scorm) {
                (cl.page ? cl.pagePaths : cl.scormPaths).push_back(arg);
            } else if (!haveDirectory) {
                cl.directory = arg;
                // A flag of its own, not a test for an empty directory, so that an empty first
                // word still counts as given.
                haveDirectory = true;
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only noted; the pass goes on, so "--help --bogus" still throws for the unknown
            // option.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (takeTeacherOption(arg, cl)) {
        } else if (arg == "--mute") {
            // Reached only when takeTeacherOption has declined the argument; the empty branch
            // above means that it has already stored it.
            cl.mute = true;
        } else if (auto display = valueOf(arg, "--display")) {
            // Records that the user named a display, which cl.display alone could not show if the
            // name given equals the default.
            cl.displayChosen = true;
            const DisplayEntry* entry = displayNamed(*display);
            // The list in the message comes from displayNames, as in the usage text, so both
            // follow the same set of displays.
            if (entry == nullptr) {
                throw UsageError("unknown display \"" + *display + "\": use " +
                                 displayNames(", ", " or "));
            }
            cl.display = entry->id;
        } else if (auto keys = valueOf(arg, "--keys")) {
            cl.keysPath = needValue(*keys, "--keys");
            cl.scripted = true;
        } else if (auto screen = valueOf(arg, "--screen")) {
            cl.screenPath = needValue(*screen, "--screen");
        } else if (auto events = valueOf(arg, "--events")) {
            cl.eventsPath = needValue(*events, "--events");
        } else if (auto bidi = valueOf(arg, "--bidi")) {
            cl.bidi = parseBidi(*bidi);
        } else if (auto results = valueOf(arg, "--results")) {
            cl.resultsPath = needValue(*results, "--results");
        } else if (auto pupil = valueOf(arg, "--pupil")) {
            // Tested here and not through needValue, whose message would ask for a FILE where a
            // NAME is wanted.
            if (pupil->empty()) {
                throw UsageError("option --pupil needs a value: --pupil=NAME");
            }
            cl.pupil = *pupil;
        } else if (auto anim = valueOf(arg, "--anim-ms")) {
            cl.animMs = parseMilliseconds(*anim);
        } else if (auto scale = valueOf(arg, "--scale")) {
            cl.scale = parseScale(*scale);
        } else if (auto png = valueOf(arg, "--png")) {
            cl.pngPattern = needValue(*png, "--png");
        } else if (arg == "--scale" || arg == "--png") {
            // valueOf matches only with the "=", so a bare name falls through to here. "--png out"
            // therefore gets a message about the missing value, not one about an unknown option.
            throw UsageError("option " + arg + " needs a value: " + arg + "=VALUE");
        } else if (arg == "--display" || arg == "--keys" || arg == "--screen" ||
                   arg == "--events" || arg == "--anim-ms" || arg == "--bidi" ||
                   arg == "--results" || arg == "--pupil" || arg == "--encoding") {
            throw UsageError("option " + arg + " needs a value: " + arg + "=VALUE");
        } else {
            // Also catches a value given to a plain switch, such as "--mute=1", and short options
            // other than -h.
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    // Each flag counts as 0 or 1, so a sum above 1 means that two or more tools were asked for:
    // --check with --report gives 2.
    if (static_cast<int>(cl.check) + static_cast<int>(cl.report) + static_cast<int>(cl.convert) +
            static_cast<int>(cl.page) + static_cast<int>(cl.scorm) >
        1) {
        throw UsageError(
            "--check, --convert, --page, --scorm and --report cannot be given together");
    }
    // Comes after the test for several tools, so that a line mixing them is told about that first
    // and not about a wrong number of paths.
    checkPackageOptions(cl);
    if (cl.page && cl.pagePaths.size() != 2) {
        throw UsageError(
            "--page needs the passage folder and the page to write: --page FOLDER OUTPUT.html");
    }
    // Exactly two words are needed, so a forgotten output and a stray third word are both refused
    // before any file is touched.
    if (cl.convert && cl.convertPaths.size() != 2) {
        throw UsageError(
            "--convert needs the file to read and the file to write: --convert "
            "FILE OUTPUT (\"-\" writes to standard output)");
    }
    if (cl.dropPoints && !cl.convert) {
        throw UsageError("--drop-points goes with --convert");
    }
    // Looked at only now, so --encoding may stand before or after the tool it belongs to.
    if (cl.encoding && !cl.check && !cl.convert) {
        throw UsageError("--encoding goes with --check or --convert");
    }
    // Unlike --page and --convert, which take exactly two paths, a report takes one file or more.
    if (cl.report && cl.reportPaths.empty()) {
        throw UsageError("--report needs the results files to read: --report FILE...");
    }
    if (cl.csv && !cl.report) {
        throw UsageError("--csv goes with --report: --report --csv FILE...");
    }
    // An empty pupil means that none was named, as "--pupil=" was refused during the pass.
    if (!cl.pupil.empty() && cl.resultsPath.empty()) {
        throw UsageError("--pupil names the pupil in the results; give --results=FILE too");
    }
    return cl;
}

// Returns the text and prints nothing, leaving the choice of stream to the caller. A new option
// needs its lines here as well as its branch in the parser, because nothing ties the two together
// except the display names.
std::string usageText() {
    return "usage: zorvin [OPTIONS] [DIRECTORY]\n"
           "Reading-comprehension drill over the passage files (*.TXT) of DIRECTORY\n"
           "(the current directory when none is given).\n"
           "\n"
           "  --display=" +
           displayNames("|", "|") +
           "\n"
           "                   where to show the screen (default: the terminal when started\n"
           "                   from one, a window otherwise)\n"
           "  --keys=FILE      headless and window: key tokens from FILE (\"-\" = standard\n"
           "                   input, the headless default)\n"
           "  --screen=FILE    where \"snap\" writes screens (default and \"-\": standard\n"
           "                   output)\n"
           "  --events=FILE    log of platform events (\"-\": standard error)\n"
           "  --png=PATTERN    window: write its picture at every \"snap\" (%d: its number)\n"
           "  --scale=N        window: open it at N times 640x400 (default: what fits)\n"
           "  --anim-ms=N      terminal and window: pause N ms after each step of a box\n"
           "                   animation (0: none)\n"
           "  --mute           terminal and window: no sound; tones still take their time\n"
           "  --bidi=auto|none|mlterm|konsole|kitty\n"
           "                   terminal: how Hebrew is kept in order for terminals that\n"
           "                   reorder it (default auto: mlterm, Konsole and kitty are\n"
           "                   recognised from their environment; none: no such handling)\n"
           "  --check PATH...  check passage files (or every passage of a directory) and\n"
           "                   dictionary files (.MIL), and report\n"
           "  --convert FILE OUTPUT\n"
           "                   write a passage or dictionary in the other form: code page\n"
           "                   862 (visual order) as UTF-8 (reading order), and UTF-8 or\n"
           "                   Windows-1255 as code page 862 (\"-\": standard output)\n"
           "  --scorm PASSAGE.TXT|FOLDER OUTPUT.zip [--title=TEXT] [--id=ID] [--mastery=N]\n"
           "                   write a learning-platform package (SCORM 1.2) of the web page\n"
           "                   with the passage inside, or one item per passage of FOLDER;\n"
           "                   --mastery: the pass mark in percent\n"
           "  --page FOLDER OUTPUT.html\n"
           "                   write the web page with the passages of FOLDER inside (those\n"
           "                   that load, after checking them, and their dictionaries)\n"
           "  --drop-points    with --convert: pointed text (niqqud) to code page 862\n"
           "                   without its points, which code page 862 cannot hold\n"
           "  --encoding=utf-8|windows-1255|cp862\n"
           "                   with --check or --convert: the files' encoding, where the\n"
           "                   bytes leave it in doubt\n"
           "  --results=FILE   append a record of every exercise ended to FILE (JSON Lines)\n"
           "  --pupil=NAME     the pupil named in the results (default: the login name)\n"
           "  --report FILE... tables of results files: per pupil, per passage, per gap\n"
           "  --csv            with --report: the tables as CSV, for a spreadsheet\n"
           "  -h, --help       show this text\n"
           "  --version        show the version\n"
           "  --               end of options\n"
           "\n"
           "Exit codes: 0 orderly end, 1 a needed file could not be read or a result\n"
           "could not be written, 2 bad command line, 3 out of memory, 4 headless key\n"
           "script ended while a key was needed.\n";
}

std::string usageHint() {
    return "Try \"zorvin --help\" for the options.\n";
}

}  // namespace zorvin
