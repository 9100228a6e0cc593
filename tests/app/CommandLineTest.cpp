/*
 * Feeds argument lists straight to parseCommandLine, with no program started, and checks the
 * fields of the CommandLine that comes back or the UsageError that is thrown. The first tests
 * cover options and positional arguments that are accepted, from the values of an empty command
 * line to the modes that collect paths. Then come the refused command lines, and last the help
 * text, which has to name the options and stay within its width. The lists leave out the program's
 * name, so the first element is already an argument.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvin {
namespace {

using Args = std::vector<std::string>;

// An optional field without a value, such as animMs or bidi, means the option was not given, which
// a plain zero could not say. For scale, 0 does that work, because --scale=0 is itself refused.
TEST(CommandLine, Defaults) {
    const CommandLine cl = parseCommandLine({});
    EXPECT_EQ(cl.display, Display::Terminal);
    EXPECT_EQ(cl.directory, ".");
    EXPECT_EQ(cl.keysPath, "-");
    EXPECT_EQ(cl.screenPath, "");
    EXPECT_EQ(cl.eventsPath, "");
    EXPECT_FALSE(cl.check);
    EXPECT_FALSE(cl.help);
    EXPECT_FALSE(cl.version);
    EXPECT_FALSE(cl.mute);
    EXPECT_FALSE(cl.animMs.has_value());
    EXPECT_FALSE(cl.displayChosen);
    EXPECT_FALSE(cl.scripted);
    EXPECT_EQ(cl.scale, 0);
    EXPECT_EQ(cl.pngPattern, "");
    EXPECT_FALSE(cl.bidi.has_value());
}

// Asking for auto gives the same empty value as leaving the option out, so code that reads bidi
// has a single case for both.
TEST(CommandLine, BidiHandlingAndShortHelp) {
    const std::pair<const char*, std::optional<BidiFix>> cases[] = {
        {"--bidi=auto", std::nullopt},      {"--bidi=none", BidiFix::None},
        {"--bidi=mlterm", BidiFix::Mlterm}, {"--bidi=konsole", BidiFix::Konsole},
        {"--bidi=kitty", BidiFix::Kitty},
    };
    for (const auto& [arg, want] : cases) {
        EXPECT_EQ(parseCommandLine({arg}).bidi, want) << arg;
    }
    EXPECT_TRUE(parseCommandLine({"-h"}).help);
}

TEST(CommandLine, WindowOptions) {
    const CommandLine cl =
        parseCommandLine({"--display=window", "--keys=-", "--scale=3", "--png=shot-%03d.png"});
    EXPECT_EQ(cl.display, Display::Window);
    EXPECT_TRUE(cl.displayChosen);
    // The path "-" is also the default of keysPath, so the path alone cannot tell a given --keys=-
    // from none.
    EXPECT_TRUE(cl.scripted);
    EXPECT_EQ(cl.scale, 3);
    EXPECT_EQ(cl.pngPattern, "shot-%03d.png");
    for (const char* bad :
         {"--scale=0", "--scale=9", "--scale=x", "--scale=12", "--scale", "--png=", "--png"}) {
        EXPECT_THROW(parseCommandLine({bad}), UsageError) << bad;
    }
    for (const char* option : {"--png=PATTERN", "--scale=N"}) {
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
    }
}

// Options are still read after the directory. Of two plain arguments the first is the directory
// and the second changes nothing.
TEST(CommandLine, OptionsAndTheDirectory) {
    const CommandLine cl =
        parseCommandLine({"--display=headless", "--keys=k.txt", "lessons", "--screen=s.txt",
                          "--events=e.log", "ignored", "--anim-ms=0", "--mute"});
    EXPECT_EQ(cl.display, Display::Headless);
    EXPECT_EQ(cl.keysPath, "k.txt");
    EXPECT_EQ(cl.screenPath, "s.txt");
    EXPECT_EQ(cl.eventsPath, "e.log");
    EXPECT_EQ(cl.directory, "lessons");
    // Zero is a given value here, distinct from the empty optional of a command line without
    // --anim-ms.
    EXPECT_EQ(cl.animMs, 0);
    EXPECT_EQ(parseCommandLine({"--anim-ms=250"}).animMs, 250);
    EXPECT_TRUE(cl.mute);
    EXPECT_EQ(parseCommandLine({"--display=window"}).display, Display::Window);
    EXPECT_EQ(parseCommandLine({"--display=terminal"}).display, Display::Terminal);
    EXPECT_EQ(parseCommandLine({"--keys=-"}).keysPath, "-");
}

// After "--" even "--help" is a plain argument, and a lone "-" is one without it.
TEST(CommandLine, DirectoryIsKeptWholeAndDashesEndOptions) {
    EXPECT_EQ(parseCommandLine({std::string(4000, 'd')}).directory, std::string(4000, 'd'));
    EXPECT_EQ(parseCommandLine({"--", "--help"}).directory, "--help");
    EXPECT_FALSE(parseCommandLine({"--", "--help"}).help);
    EXPECT_EQ(parseCommandLine({"-"}).directory, "-");
    EXPECT_EQ(parseCommandLine({"first", "second"}).directory, "first");
}

// "dir" stands before --check and stays the directory; plain arguments after it go to checkPaths.
// --mute between them is not taken as a path, while "-c" is one because it follows "--".
TEST(CommandLine, CheckTakesEveryFollowingPath) {
    const CommandLine cl = parseCommandLine({"dir", "--check", "a.TXT", "--mute", "b", "--", "-c"});
    EXPECT_TRUE(cl.check);
    EXPECT_EQ(cl.directory, "dir");
    EXPECT_EQ(cl.checkPaths, (Args{"a.TXT", "b", "-c"}));
    EXPECT_TRUE(parseCommandLine({"--check"}).checkPaths.empty());
}

// The encoding's name is accepted in mixed case, unlike option names, where --DISPLAY is refused.
// It stays empty when not stated.
TEST(CommandLine, ConvertTakesTwoPathsAndAnEncoding) {
    const CommandLine cl = parseCommandLine({"--convert", "--encoding=Windows-1255", "a.txt", "-"});
    EXPECT_TRUE(cl.convert);
    EXPECT_EQ(cl.convertPaths, (Args{"a.txt", "-"}));
    EXPECT_EQ(cl.encoding, TextEncoding::Windows1255);
    EXPECT_EQ(parseCommandLine({"--check", "--encoding=utf-8"}).encoding, TextEncoding::Utf8);
    EXPECT_FALSE(parseCommandLine({"--check"}).encoding);
}

TEST(CommandLine, ResultsPupilAndReport) {
    const CommandLine cl = parseCommandLine({"--results=class.jsonl", "--pupil=Dana Levi", "dir"});
    EXPECT_EQ(cl.resultsPath, "class.jsonl");
    EXPECT_EQ(cl.pupil, "Dana Levi");
    EXPECT_EQ(cl.directory, "dir");
    EXPECT_FALSE(cl.report);
    EXPECT_EQ(parseCommandLine({}).resultsPath, "");

    // An option between two report files does not end the list of files.
    const CommandLine report = parseCommandLine({"--report", "a.jsonl", "--csv", "b.jsonl"});
    EXPECT_TRUE(report.report);
    EXPECT_TRUE(report.csv);
    EXPECT_EQ(report.reportPaths, (Args{"a.jsonl", "b.jsonl"}));
}

// Besides malformed values, these rows cover options that are good only in company: --pupil needs
// more than itself, --encoding alone is refused, two modes exclude each other, and --convert takes
// neither one path nor three.
TEST(CommandLine, BadCommandLines) {
    const std::vector<Args> bad = {
        {"--frobnicate"},
        {"-x"},
        {"--display=tty"},
        {"--display"},
        {"--keys"},
        {"--keys="},
        {"--screen="},
        {"--events"},
        {"--anim-ms=-1"},
        {"--anim-ms=x"},
        {"--anim-ms="},
        {"--help=yes"},
        {"--DISPLAY=headless"},
        {"--bidi=xterm"},
        {"--bidi"},
        {"--bidi="},
        {"--results="},
        {"--results"},
        {"--pupil=x"},
        {"--pupil="},
        {"--report"},
        {"--csv"},
        {"--check", "--report", "f"},
        {"--convert", "a"},
        {"--convert", "a", "b", "c"},
        {"--convert", "--check", "a", "b"},
        {"--encoding=latin1", "--check"},
        {"--encoding=utf-8"},
        {"--encoding", "--check"},
    };
    for (const Args& args : bad) {
        SCOPED_TRACE(args[0]);
        EXPECT_THROW(parseCommandLine(args), UsageError);
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = usageText();
    for (const char* option :
         {"--display=terminal|headless|window", "--keys=FILE", "--screen=FILE", "--events=FILE",
          "--check PATH...", "--help", "--version", "--anim-ms=N", "--mute",
          "--bidi=auto|none|mlterm|konsole|kitty", "-h, --help", "[DIRECTORY]", "--results=FILE",
          "--pupil=NAME", "--report FILE...", "--csv", "--convert FILE OUTPUT",
          "--encoding=utf-8|windows-1255|cp862"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// --help is read in a terminal of 80 columns; a longer line wraps into the next option.
TEST(CommandLine, EveryUsageLineFitsEightyColumns) {
    const std::string usage = usageText();
    std::size_t start = 0;
    int lines = 0;
    while (start < usage.size()) {
        const std::size_t end = usage.find('\n', start);
        // This has to stop the test: npos + 1 wraps to 0, so the loop would start over from the
        // first line for ever.
        ASSERT_NE(end, std::string::npos) << "the usage ends with a line end";
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
        start = end + 1;
        ++lines;
    }
    // Without a least number of lines, an empty help text would pass with nothing measured.
    EXPECT_GT(lines, 20);
}

}  // namespace
}  // namespace zorvin
