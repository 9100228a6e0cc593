// The program under attack, through the built binary: outputs that cannot be written, readers
// that go away, closed standard descriptors, key scripts that are not scripts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/RunZorvin.h"

namespace zorvin::test {
namespace {

class HostileRun : public ::testing::Test {
  protected:
    void SetUp() override {
        box_.write(box_.cwd() / "kelvra.2", "An opening text\r\n");
        // One passage, so that the run goes through the opening to the menu; Esc and yes
        // leave it.
        box_.write(box_.cwd() / "lessons" / "ONE.TXT", "A passage\r\n");
        box_.write(box_.io("keys"), "a snap b c d Esc f");
    }
    std::vector<std::string> headless(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--display=headless"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("lessons");
        return args;
    }
    std::string keys() const { return "--keys=" + box_.io("keys"); }
    std::string events() const { return box_.read(box_.io("events")); }

    Sandbox box_;
};

TEST_F(HostileRun, DashMeansTheStandardStreams) {
    const RunResult r = runZorvin(box_, headless({keys(), "--screen=-", "--events=-"}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("screen 40x25 ", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("0 tone 900 400\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" exit 0\n"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(box_.cwd() / "-"));
}

// A full disk: every output that cannot be written ends the run with code 1 and says so.
TEST_F(HostileRun, WriteErrorsAreReportedWithCode1) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string full = "cannot write: No space left on device\n";
    const Case cases[] = {
        {headless({keys(), "--screen=/dev/full", "--events=" + box_.io("events")}),
         "zorvin: /dev/full: " + full},
        {headless({keys(), "--events=/dev/full"}), "zorvin: /dev/full: " + full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const RunResult r = runZorvin(box_, c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
    }
    // The events file still got its exit line after the screen output failed.
    runZorvin(box_, cases[0].args);
    const std::string ev = events();
    EXPECT_TRUE(ev.ends_with(" exit 1\n")) << ev;

    // Standard output on a full disk, for the usage, the version and the checker.
    auto stdoutFull = [] {
        const int fd = ::open("/dev/full", O_WRONLY);
        ::dup2(fd, 1);
        ::close(fd);
    };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"},
          {"--version"},
          {"--check", std::string(ZORVIN_CONTENT_DIR) + "/passages"}}) {
        SCOPED_TRACE(args[0]);
        const RunResult r = runZorvin(box_, args, "", stdoutFull);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "zorvin: standard output: " + full);
    }
}

// A reader that quits early (| head -c 100): no death by SIGPIPE, the failed write is an error,
// and the events file has its exit line.
TEST_F(HostileRun, AReaderThatGoesAwayIsAWriteError) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody will ever read
    const int writeEnd = fds[1];
    const RunResult r =
        runZorvin(box_, headless({keys(), "--events=" + box_.io("events")}), "", [writeEnd] {
            ::signal(SIGPIPE, SIG_DFL);
            ::dup2(writeEnd, 1);
            ::close(writeEnd);
        });
    ::close(writeEnd);
    EXPECT_EQ(r.exitCode, 1) << "not killed by SIGPIPE";
    EXPECT_TRUE(r.err.ends_with("zorvin: standard output: cannot write: Broken pipe\n")) << r.err;
    EXPECT_NE(events().find(" exit 1\n"), std::string::npos) << events();
}

// Closed standard descriptors are /dev/null: the events file never takes number 1 (and the
// screen dumps with it), nor number 2 (and the messages).
TEST_F(HostileRun, ClosedStandardDescriptorsTakeNoFile) {
    // With a passage, the menu reads the script on to its bad token.
    std::filesystem::copy_file(std::string(ZORVIN_CONTENT_DIR) + "/passages/GINA.TXT",
                               box_.cwd() / "lessons" / "GINA.TXT");
    for (const int closed : {0, 1, 2}) {
        SCOPED_TRACE(closed);
        box_.write(box_.io("keys"), "a snap b c d Bad");
        const RunResult r = runZorvin(box_, headless({keys(), "--events=" + box_.io("events")}), "",
                                      [closed] { ::close(closed); });
        EXPECT_EQ(r.exitCode, 2);
        const std::string ev = events();
        EXPECT_EQ(ev.find("screen"), std::string::npos) << "no dump in the events file";
        EXPECT_EQ(ev.find("zorvin:"), std::string::npos) << "no message in the events file";
        EXPECT_EQ(ev.substr(ev.size() - 7), "exit 2\n") << ev;
    }
}

TEST_F(HostileRun, KeyScriptsThatAreNoScripts) {
    struct Case {
        const char* name;
        std::string keysArg;
        std::string script;  // written to the keys file when keysArg is empty
        int exitCode;
        const char* errPiece;
    };
    const Case cases[] = {
        // No whitespace ever: one token would grow without end.
        {"endless token", "--keys=/dev/zero", "", 2, "longer than 4096 bytes"},
        {"a directory", "--keys=" + box_.cwd().string(), "", 1, "Is a directory"},
        {"overlong UTF-8", "", "\xC1\x81 b c", 2, "not valid UTF-8"},
        {"surrogate", "", "\xED\xA0\x80 b c", 2, "not valid UTF-8"},
        {"past U+10FFFF", "", "\xF4\x90\x80\x80 b c", 2, "not valid UTF-8"},
        {"a BOM first", "",
         "\xEF\xBB\xBF"
         "a b c d Esc f",
         0, nullptr},
        {"a BOM alone first", "", "\xEF\xBB\xBF a b c d Esc f", 0, nullptr},
        {"a BOM later", "", "a \xEF\xBB\xBF b c", 2, "bad key token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.keysArg.empty()) {
            box_.write(box_.io("keys"), c.script);
        }
        const RunResult r =
            runZorvin(box_, headless({c.keysArg.empty() ? keys() : c.keysArg, "--screen=-"}));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.errPiece != nullptr) {
            EXPECT_NE(r.err.find(c.errPiece), std::string::npos) << r.err;
        }
    }
}

// A bad token is quoted escaped and shortened: a 10 MB token gave 10 MB of standard error, an
// escape sequence in it reached the terminal.
// A folder named like an option ("-" first) is told as an unknown option, without its controls.
TEST_F(HostileRun, AnUnknownOptionIsQuotedEscaped) {
    const RunResult r = runZorvin(box_, {"-lessons\x1b]0;owned\x07\xe2\x80\xae"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(
        r.err.rfind("zorvin: unknown option \"-lessons\\x1b]0;owned\\x07\\xe2\\x80\\xae\"\n", 0),
        0U)
        << r.err;
}

TEST_F(HostileRun, ABadTokenIsQuotedShortAndEscaped) {
    box_.write(box_.io("keys"), "a \x1b]0;owned\x07" + std::string(4000, 'x') + " b");
    RunResult r = runZorvin(box_, headless({keys()}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find('\x07'), std::string::npos);
    EXPECT_NE(r.err.find("\\x1b]0;owned\\x07xxx"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 300u);
    box_.write(box_.io("keys"), "a " + std::string(10 << 20, 'y'));
    r = runZorvin(box_, headless({keys()}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_LT(r.err.size(), 300u);
}

}  // namespace
}  // namespace zorvin::test
