// The one result type of the operations that can fail, the fatal error made from it, and the
// table of system calls that tests replace.

#include "platform/Result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/SystemCalls.h"

namespace zorvin {
namespace {

// The words added go round the system's text: about() puts its own before it with a colon and
// adding() puts its own straight after it. The error number travels apart from the text, so ENOSPC
// can still be told after both steps and after the failure becomes a FatalError. One made from
// plain words carries 0.
TEST(Result, AFailureKeepsItsErrorNumberThroughEveryWordAddedToIt) {
    const Failure full = Failure::ofError(ENOSPC);
    EXPECT_EQ(full.message(), "No space left on device");
    const Failure told = full.about("r.jsonl: cannot write").adding(" (1 result not kept)");
    EXPECT_EQ(told.message(), "r.jsonl: cannot write: No space left on device (1 result not kept)");
    EXPECT_EQ(told.error(), ENOSPC);
    // The run's end is made from the same value.
    const FatalError fatal(told);
    EXPECT_EQ(std::string(fatal.what()), told.message());
    EXPECT_EQ(fatal.error(), ENOSPC);
    EXPECT_EQ(FatalError("ours").error(), 0);
}

TEST(Result, HoldsTheValueOrTheFailureNeverBoth) {
    Result<std::vector<std::string>> listed = std::vector<std::string>{"A.TXT"};
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed.value().front(), "A.TXT");
    Result<std::vector<std::string>> refused = Failure::ofError(EACCES);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failure().error(), EACCES);
    // valueOr() is called on a moved result, so each of these two is the last use of its object; a
    // check that reads the list has to come before them.
    EXPECT_EQ(std::move(refused).valueOr({"fallback"}), std::vector<std::string>{"fallback"});
    EXPECT_EQ(std::move(listed).valueOr({}), std::vector<std::string>{"A.TXT"});

    const Outcome done;
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.message(), "");
    const Outcome lost = Failure("not a regular file");
    EXPECT_FALSE(lost);
    EXPECT_EQ(lost.message(), "not a regular file");
    EXPECT_EQ(lost.failure().error(), 0);
}

// Fails the way open(2) does, with -1 and the reason in errno, so that code calling it through the
// table takes its ordinary error path.
int refusedOpen(const char*, int, mode_t) {
    errno = EACCES;
    return -1;
}

TEST(SystemCalls, AReplacedTableHoldsUntilItsReplacementEnds) {
    ASSERT_EQ(&sys(), &realSystemCalls());
    SystemCalls refusing = realSystemCalls();
    refusing.open = refusedOpen;
    {
        const SystemCallsReplaced outer(refusing);
        EXPECT_EQ(sys().open("/", 0, 0), -1);
        {
            const SystemCallsReplaced inner(realSystemCalls());
            EXPECT_EQ(&sys(), &realSystemCalls());
        }
        // Ending the inner replacement brings back the table in force before it, not the real one.
        // The addresses are compared because sys() refers to the caller's own table: refusing has
        // to outlive outer.
        EXPECT_EQ(&sys(), &refusing);
    }
    EXPECT_EQ(&sys(), &realSystemCalls());
}

}  // namespace
}  // namespace zorvin
