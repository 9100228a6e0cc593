// zorvin --convert as a teacher runs it: both ways, the files it refuses to write, and what it
// says on the way.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Convert.h"
#include "app/RunZorvin.h"
#include "support/FaultyCalls.h"

namespace zorvin::test {
namespace {

const std::string kContent = ZORVIN_CONTENT_DIR;

// Neither run states an encoding, so the program has to recognise code page 862 on the way out and
// UTF-8 on the way back. Comparing whole files also covers the line ends, which turn from CRLF to
// LF and back.
TEST(ConvertRun, ASampleGoesToUtf8AndBackToTheSameBytes) {
    Sandbox box;
    const std::string shipped = box.read(kContent + "/passages/DVORIM.TXT");
    const RunResult there =
        runZorvin(box, {"--convert", kContent + "/passages/DVORIM.TXT", box.io("DVORIM.utf8")});
    ASSERT_EQ(there.exitCode, 0) << there.err;
    EXPECT_NE(there.err.find("written to"), std::string::npos);
    const std::string reading = box.read(box.io("DVORIM.utf8"));
    EXPECT_EQ(reading.find('\r'), std::string::npos);  // UTF-8 with LF line ends
    const RunResult back = runZorvin(box, {"--convert", box.io("DVORIM.utf8"), box.io("D.TXT")});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(box.read(box.io("D.TXT")), shipped);
}

TEST(ConvertRun, StandardOutputAndAStatedEncoding) {
    Sandbox box;
    // Windows-1255 quotes, a dash and two letters: more bytes in the code page 862 letter range,
    // so the rule reads code page 862.
    box.write(box.io("W.MIL"), "\x93\x94\x96\xF9\xEC\r\n");
    // Counted by hand, 0x93, 0x94 and 0x96 lie in the code page 862 letter range 0x80 to 0x9A,
    // while only 0xF9 and 0xEC are Windows-1255 letters: three against two.
    const RunResult guessed = runZorvin(box, {"--convert", box.io("W.MIL"), "-"});
    EXPECT_EQ(guessed.exitCode, 0);
    const RunResult stated =
        runZorvin(box, {"--convert", "--encoding=windows-1255", box.io("W.MIL"), "-"});
    EXPECT_EQ(stated.exitCode, 1);  // curly quotes have no screen form
    EXPECT_NE(stated.err.find("W.MIL:1:1: error"), std::string::npos) << stated.err;
    EXPECT_NE(stated.err.find("not written"), std::string::npos);
}

// Three refusals that share exit code 1: the output is the input itself, the text has a character
// the screen cannot show, and the input does not exist. The first must leave the file's bytes
// alone, and the second must not create the output.
TEST(ConvertRun, RefusesToWriteOverItsInputOrAnUnshowableText) {
    Sandbox box;
    box.write(box.io("A.TXT"), "title\r\n");
    const RunResult same = runZorvin(box, {"--convert", box.io("A.TXT"), box.io("A.TXT")});
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_EQ(box.read(box.io("A.TXT")), "title\r\n");
    box.write(box.io("P.utf8"), "כותרת\nשׁ\n");
    const RunResult pointed = runZorvin(box, {"--convert", box.io("P.utf8"), box.io("P.TXT")});
    EXPECT_EQ(pointed.exitCode, 1);
    EXPECT_NE(pointed.err.find("P.utf8:2:2: error"), std::string::npos) << pointed.err;
    EXPECT_FALSE(fs::exists(box.io("P.TXT")));
    const RunResult missing = runZorvin(box, {"--convert", box.io("none.TXT"), "-"});
    EXPECT_EQ(missing.exitCode, 1);
}

// Code page 862 has no points: a pointed text is refused, naming its first point and how many
// there are, or with --drop-points written as its letters alone, saying how many went.
TEST(ConvertRun, PointedTextIsRefusedOrWrittenWithoutItsPoints) {
    Sandbox box;
    box.write(box.io("P.utf8"), "כותרת\nש\u05C1\u05B8לו\u05B9ם\n");
    box.write(box.io("B.utf8"), "כותרת\nשלום\n");
    const RunResult refused = runZorvin(box, {"--convert", box.io("P.utf8"), box.io("P.TXT")});
    EXPECT_EQ(refused.exitCode, 1);
    // The column counts characters: the first letter takes two bytes in UTF-8, yet the point after
    // it is at column 2.
    EXPECT_NE(refused.err.find("P.utf8:2:2: error: the text is pointed (Hebrew points such as "
                               "U+05C1)"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("not written: 3 points that code page 862 cannot hold"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(box.io("P.TXT")));

    const RunResult dropped =
        runZorvin(box, {"--convert", "--drop-points", box.io("P.utf8"), box.io("P.TXT")});
    EXPECT_EQ(dropped.exitCode, 0) << dropped.err;
    EXPECT_NE(dropped.err.find("P.utf8: 3 points dropped"), std::string::npos) << dropped.err;
    // Stops the test if B.TXT was not made, since the comparison below needs it.
    ASSERT_EQ(runZorvin(box, {"--convert", box.io("B.utf8"), box.io("B.TXT")}).exitCode, 0);
    EXPECT_EQ(box.read(box.io("P.TXT")), box.read(box.io("B.TXT")));

    // Nothing to drop: written as ever, and nothing said of points.
    const RunResult plain =
        runZorvin(box, {"--convert", "--drop-points", box.io("B.utf8"), box.io("C.TXT")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.err.find("point"), std::string::npos) << plain.err;
    // --drop-points belongs to --convert; with --check it is a bad command line, which exits with
    // 2 and not 1.
    EXPECT_EQ(runZorvin(box, {"--drop-points", "--check", box.io("B.utf8")}).exitCode, 2);
}

TEST(ConvertRun, AnAsciiTextGetsAByteOrderMarkSoItReadsBackAsUtf8) {
    Sandbox box;
    // On the screen "!Hello": the "!" read last stands at the left of a right-to-left line.
    box.write(box.io("E.MIL"), "!Hello\r\n");
    const RunResult r = runZorvin(box, {"--convert", box.io("E.MIL"), "-"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "\xEF\xBB\xBFHello!\n");
}

// A code page 862 passage of the given number of lines of 78 Hebrew letters: each letter takes
// two bytes in UTF-8.
std::string hebrewPassage(int lines) {
    std::string text = "title\r\n";
    std::string line;
    for (int i = 0; i < 78; ++i) {
        // Runs through the 27 bytes 128 to 154, the Hebrew letters of code page 862 with their
        // final forms, and starts over: 78 letters are two full rounds and 24 more.
        line += static_cast<char>(128 + i % 27);
    }
    line += "\r\n";
    for (int i = 0; i < lines; ++i) {
        text += line;
    }
    return text;
}

std::string typeOf(const std::string& path) {
    // lstat looks at the name itself and does not follow a link, so a symbolic link counts as
    // "other". Any failure of the call counts as "missing".
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    if (S_ISREG(st.st_mode)) {
        return "file";
    }
    if (S_ISDIR(st.st_mode)) {
        return "folder";
    }
    if (S_ISFIFO(st.st_mode)) {
        return "fifo";
    }
    if (S_ISCHR(st.st_mode)) {
        return "device";
    }
    return S_ISSOCK(st.st_mode) ? "socket" : "other";
}

// Names in the folder that are not the given ones: temporaries left behind.
std::vector<std::string> othersIn(const std::string& folder, const std::set<std::string>& known) {
    std::vector<std::string> others;
    // Looks only at the folder's own entries, not inside subfolders, and compares bare names
    // without their path.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (known.count(name) == 0) {
            others.push_back(name);
        }
    }
    return others;
}

// One kind of output and what converting to it must do. The test calls make after writing the
// input, so a case can put something in the way before the program runs.
struct OutputCase {
    const char* name;
    // Makes the output in folder and gives its path; empty when this machine cannot make it.
    std::function<std::string(const Sandbox&, const std::string& folder)> make;
    int lines;  // of the passage converted
    int exitCode;
    const char* said;   // in the message
    const char* after;  // what the output is afterwards
};

// The line counts of the two large cases sit on either side of the 4194304 byte limit. A line of
// 78 letters takes 157 bytes in UTF-8 with its LF: 27000 lines give 4239000 bytes, which is too
// many, and 26700 give 4191900, which still fits with the title. In code page 862 the line takes
// 80 bytes, so the input stays well under the limit in both.
const OutputCase kOutputCases[] = {
    {"device",
     [](const Sandbox&, const std::string& folder) {
         const std::string path = folder + "/null";
         // Making a device node needs privileges that an ordinary user lacks; the empty path then
         // skips the case.
         return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : "";
     },
     1, 1, "out/null: cannot write: not a regular file", "device"},
    {"FIFO nobody reads",
     [](const Sandbox&, const std::string& folder) {
         const std::string path = folder + "/fifo";
         // Opening a FIFO to write normally waits for a reader, so a program that opened it before
         // looking at its type would hang here.
         return ::mkfifo(path.c_str(), 0666) == 0 ? path : "";
     },
     1, 1, "out/fifo: cannot write: not a regular file", "fifo"},
    {"socket",
     [](const Sandbox&, const std::string& folder) {
         const std::string path = folder + "/sock";
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // A socket's path has a small fixed space. A path that fills it would leave no room for
         // the closing zero byte, which comes from the zeroed address because copy adds none.
         if (path.size() >= sizeof address.sun_path) {
             return std::string();
         }
         path.copy(address.sun_path, path.size());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         // bind creates the socket's file in the folder, and closing the descriptor does not
         // remove it, so the output is there when the program runs.
         const bool made =
             fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return made ? path : std::string();
     },
     1, 1, "out/sock: cannot write: not a regular file", "socket"},
    {"folder",
     [](const Sandbox&, const std::string& folder) {
         const std::string path = folder + "/sub";
         fs::create_directory(path);
         return path;
     },
     1, 1, "out/sub: cannot write: Is a directory", "folder"},
    {"missing folder",
     [](const Sandbox&, const std::string& folder) { return folder + "/none/x.txt"; }, 1, 1,
     "out/none/x.txt: cannot write: No such file or directory", "missing"},
    {"text too large to read back",
     [](const Sandbox&, const std::string& folder) { return folder + "/big.txt"; }, 27000, 1,
     "bytes, more than the 4194304 that the program reads from one file", "missing"},
    // Taken by the file system, and written although the temporary file's name could not add
    // to it.
    {"name of 255 bytes",
     [](const Sandbox&, const std::string& folder) {
         // 251 letters and the four of ".txt" make the 255 bytes.
         return folder + "/" + std::string(251, 'n') + ".txt";
     },
     1, 0, " written to ", "file"},
    {"text just under the limit",
     [](const Sandbox&, const std::string& folder) { return folder + "/large.txt"; }, 26700, 0,
     " written to ", "file"},
};

// GoogleTest finds this by argument lookup and shows the case's name in its messages in place of
// the struct's raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertOutput : public ::testing::TestWithParam<OutputCase> {};

// Runs one row of the table: makes the output, converts to it, then checks the exit code, the
// message, the type of what stands there afterwards and that the folder holds nothing else.
TEST_P(ConvertOutput, OnlyARegularFileIsReplacedAndOnlyByAReadableText) {
    const OutputCase& c = GetParam();
    Sandbox box;
    const std::string folder = box.io("out");
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    const std::string input = box.io("IN.TXT");
    box.write(input, hebrewPassage(c.lines));
    const std::string output = c.make(box, folder);
    if (output.empty()) {
        GTEST_SKIP() << "cannot make a " << c.name << " here";
    }
    // Read only when a regular file stands there; opening a FIFO to read would wait for a writer.
    const std::string before = typeOf(output) == "file" ? box.read(output) : "";
    const RunResult r = runZorvin(box, {"--convert", input, output});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // Success and failure alike say exactly one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(typeOf(output), c.after);
    if (c.exitCode != 0 && !before.empty()) {
        EXPECT_EQ(box.read(output), before);
    }
    // A text that was written must also be one the program can read: converted back, it gives the
    // input's bytes. For the case just under the limit this shows that the limit fits the reader.
    if (c.exitCode == 0) {
        const RunResult back = runZorvin(box, {"--convert", output, box.io("BACK.TXT")});
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(box.read(box.io("BACK.TXT")), box.read(input));
    }
    // Holds after failures too: besides the output's own name, nothing may remain. front() is
    // evaluated only when the check fails, so it is not called on an empty list.
    const std::vector<std::string> left = othersIn(folder, {fs::path(output).filename().string()});
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
}

INSTANTIATE_TEST_SUITE_P(Outputs, ConvertOutput, ::testing::ValuesIn(kOutputCases),
                         [](const auto& p) {
                             std::string name;
                             for (const char ch : std::string(p.param.name)) {
                                 // A test's name may hold only letters, digits and underscores, so
                                 // "name of 255 bytes" becomes "name_of_255_bytes". Two rows whose
                                 // names become equal this way would clash. The cast is needed
                                 // because isalnum is undefined for negative values.
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// A file the teacher protected is left as it was, whoever runs the conversion (root's rights
// pass any permissions): the system's refusal is put in its way.
TEST(ConvertRun, AWriteProtectedFileIsLeftAsItWas) {
    Sandbox box;
    const std::string folder = box.io("out");
    fs::create_directories(folder);
    const std::string input = box.io("IN.TXT");
    box.write(input, hebrewPassage(1));
    const std::string output = folder + "/kept.txt";
    box.write(output, "the teacher's copy\n");
    std::ostringstream out;
    std::ostringstream err;
    int code = 0;
    {
        // The refusal is set up in this process, so runConvert is called directly and not through
        // runZorvin. The block ends the object's life before the checks below look at the files.
        const FaultyCalls rights(
            {{.call = Call::Faccessat, .error = EACCES, .times = -1, .path = "/kept.txt"}});
        code = runConvert(input, output, std::nullopt, out, err, false);
    }
    EXPECT_EQ(code, 1);
    const std::string said = err.str();
    EXPECT_NE(said.find("out/kept.txt: cannot write: Permission denied (the file is "
                        "write-protected)"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(box.read(output), "the teacher's copy\n");
    const std::vector<std::string> left = othersIn(folder, {"kept.txt"});
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
}

TEST(ConvertRun, AFileReplacedKeepsItsPermissionsANewOneGetsTheUmasks) {
    Sandbox box;
    const std::string input = box.io("IN.TXT");
    box.write(input, hebrewPassage(2));
    const std::string grouped = box.io("grouped.txt");
    box.write(grouped, "old\n");
    ::chmod(grouped.c_str(), 0640);
    ASSERT_EQ(runZorvin(box, {"--convert", input, grouped}).exitCode, 0);
    struct stat st {};
    ASSERT_EQ(::stat(grouped.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640U);
    // Shows that the file was really replaced; one left alone would have kept its permissions as
    // well.
    EXPECT_NE(box.read(grouped), "old\n");

    const std::string fresh = box.io("fresh.txt");
    // The usual 0666 for a new file, less the umask 027, is 0640.
    const RunResult r = runZorvin(box, {"--convert", input, fresh}, "", [] { ::umask(027); });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640U);
}

// Two ways to lose the output: /dev/full opens well but fails each write for lack of space, and a
// closed descriptor 1 fails from the start. Standard error is compared whole, so nothing may claim
// success beside the error.
TEST(ConvertRun, ALostStandardOutputIsToldAndFails) {
    Sandbox box;
    const std::string input = box.io("IN.TXT");
    box.write(input, hebrewPassage(2));
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] {
             const int full = ::open("/dev/full", O_WRONLY);
             ::dup2(full, 1);
             ::close(full);
         },
         "zorvin: standard output: cannot write: No space left on device\n"},
        {[] { ::close(1); }, "zorvin: standard output: cannot write: it is closed\n"},
    };
    for (const auto& [output, said] : cases) {
        const RunResult r = runZorvin(box, {"--convert", input, "-"}, "", output);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, said);
    }
}

TEST(ConvertRun, NamesInItsMessagesAreEscaped) {
    Sandbox box;
    const std::string input = box.io("in\x1b[2J.TXT");
    box.write(input, "\xd7\x90\xd7\x91 title\n\x01\n");
    // The output's name is split into two literals because "d" is a hex digit: in one piece,
    // \x07dir would read as a longer escape. The folder in that name does not exist, so the
    // message has to quote it.
    const RunResult r = runZorvin(box, {"--convert", input,
                                        box.io("no\x1b]0;T\x07"
                                               "dir/x.txt")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    // Only the control bytes are spelled out, ESC as \x1b and BEL as \x07; the printable rest of
    // the name stays as it is.
    EXPECT_NE(r.err.find("no\\x1b]0;T\\x07dir/x.txt: cannot write"), std::string::npos) << r.err;
    const RunResult unreadable = runZorvin(box, {"--convert", box.io("none\x1b[2J.TXT"), "-"});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_NE(unreadable.err.find("none\\x1b[2J.TXT: cannot read"), std::string::npos)
        << unreadable.err;
}

}  // namespace
}  // namespace zorvin::test
