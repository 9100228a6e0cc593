// zorvin --convert as a teacher runs it: both ways, the files it refuses to write, and what it
// says on the way.

#include <gtest/gtest.h>

#include <string>

#include "app/RunZorvin.h"

namespace zorvin::test {
namespace {

const std::string kContent = ZORVIN_CONTENT_DIR;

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
    const RunResult guessed = runZorvin(box, {"--convert", box.io("W.MIL"), "-"});
    EXPECT_EQ(guessed.exitCode, 0);
    const RunResult stated =
        runZorvin(box, {"--convert", "--encoding=windows-1255", box.io("W.MIL"), "-"});
    EXPECT_EQ(stated.exitCode, 1);  // curly quotes have no screen form
    EXPECT_NE(stated.err.find("W.MIL:1:1: error"), std::string::npos) << stated.err;
    EXPECT_NE(stated.err.find("not written"), std::string::npos);
}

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
    ASSERT_EQ(runZorvin(box, {"--convert", box.io("B.utf8"), box.io("B.TXT")}).exitCode, 0);
    EXPECT_EQ(box.read(box.io("P.TXT")), box.read(box.io("B.TXT")));

    // Nothing to drop: written as ever, and nothing said of points.
    const RunResult plain =
        runZorvin(box, {"--convert", "--drop-points", box.io("B.utf8"), box.io("C.TXT")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.err.find("point"), std::string::npos) << plain.err;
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

}  // namespace
}  // namespace zorvin::test
