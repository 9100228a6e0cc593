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
