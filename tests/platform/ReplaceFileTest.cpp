// A file written in the place of another: whatever ends the writer, the old file or the whole
// new one stands there, and no temporary file is left beside it.

#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "support/FaultyCalls.h"

namespace zorvin {
namespace {

namespace fs = std::filesystem;

class Folder {
  public:
    Folder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("zorvin-replace-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(path_)) {
            all.push_back(entry.path().filename().string());
        }
        return all;
    }

  private:
    fs::path path_;
};

TEST(ReplaceFile, AWriterEndedAtAnyMomentLeavesTheOldFileOrTheNewOneAndNothingElse) {
    Folder folder;
    const std::string out = folder.file("out.txt");
    std::ofstream(out, std::ios::binary) << "OLD";
    // Large enough that the ends land while it is being written.
    const std::string data(48u << 20, 'x');
    const int signals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
    int n = 0;
    for (const int delayMs : {0, 2, 5, 10, 20, 40, 80, 160}) {
        for (const int sig : signals) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::_exit(replaceFile(out, data).ok() ? 0 : 1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs + n % 3));
            ::kill(pid, sig);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == sig : WEXITSTATUS(status) == 0);
            EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"})
                << "after signal " << sig << " at " << delayMs << " ms";
            const std::string now = folder.read("out.txt");
            EXPECT_TRUE(now == "OLD" || now == data) << now.size() << " bytes";
            // Each end is judged on its own.
            for (const std::string& name : folder.names()) {
                if (name != "out.txt") {
                    fs::remove(folder.file(name));
                }
            }
            ++n;
        }
    }
}

struct ReplaceFault {
    const char* name;
    std::vector<test::Fault> faults;
    const char* said;  // the reason given; "" when the file was replaced
};

// Unnamed files refused, so that the temporary file has a name from the start.
test::Fault noUnnamedFiles() {
    return {.call = test::Call::Open, .error = EOPNOTSUPP, .times = -1, .openFlags = O_TMPFILE};
}

// What the system may refuse on the way: the old file stands whole unless the new one is
// complete, and no temporary file is left beside it either way.
TEST(ReplaceFile, AFailureOnTheWayLeavesTheOldFileAndNothingElse) {
    using test::Call;
    const ReplaceFault cases[] = {
        {"disk full",
         {{.call = Call::Write, .error = ENOSPC, .times = -1}},
         "No space left on device"},
        {"disk full part-way",
         {{.call = Call::Write, .bytes = 3}, {.call = Call::Write, .error = ENOSPC, .times = -1}},
         "No space left on device"},
        {"short writes", {{.call = Call::Write, .times = 2, .bytes = 3}}, ""},
        {"interrupted writes", {{.call = Call::Write, .error = EINTR, .times = 2}}, ""},
        {"sync failed", {{.call = Call::Fsync, .error = EIO}}, "Input/output error"},
        {"rename refused", {{.call = Call::Rename, .error = EACCES}}, "Permission denied"},
        {"temporary names taken", {{.call = Call::Linkat, .error = EEXIST, .times = 2}}, ""},
        {"write-protected",
         {{.call = Call::Faccessat, .error = EACCES}},
         "Permission denied (the file is write-protected)"},
        {"not to be looked at", {{.call = Call::Lstat, .error = EACCES}}, "Permission denied"},
        {"named: disk full",
         {noUnnamedFiles(), {.call = Call::Write, .error = ENOSPC, .times = -1}},
         "No space left on device"},
        {"named: short writes", {noUnnamedFiles(), {.call = Call::Write, .bytes = 5}}, ""},
        {"named: rename refused",
         {noUnnamedFiles(), {.call = Call::Rename, .error = EXDEV}},
         "Invalid cross-device link"},
        {"named: close failed",
         {noUnnamedFiles(), {.call = Call::Close, .error = EIO}},
         "Input/output error"},
    };
    const std::string data = "NEW TEXT, long enough to be written in parts";
    for (const ReplaceFault& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const std::string out = folder.file("out.txt");
        std::ofstream(out, std::ios::binary) << "OLD";
        Outcome replaced;
        {
            const test::FaultyCalls calls(c.faults);
            replaced = replaceFile(out, data);
            // Each fault lay on the way taken.
            for (const test::Fault& f : c.faults) {
                EXPECT_GT(calls.made(f.call), 0) << static_cast<int>(f.call);
            }
        }
        EXPECT_EQ(replaced.message(), c.said);
        EXPECT_EQ(folder.read("out.txt"), replaced ? data : "OLD");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.txt"});
    }
}

}  // namespace
}  // namespace zorvin
