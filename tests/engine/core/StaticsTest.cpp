// Start values of statics: what engine::ResetStatics gives back, in what order, and when it
// may run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Statics.h"

namespace {

int counter = 7;
std::vector<std::string> names{"a"};
int cells[3] = {1, 2, 3};
// The start values are read as this object is built. Objects at namespace scope in one file are
// built from top to bottom, so this line must stay below the variables it lists.
const engine::StartValues startValues{counter, names, cells};

// A function's static registers on the function's first call.
std::vector<std::string>& Cache() {
    static std::vector<std::string> cache;
    static const engine::StartValues localStartValues{cache};
    return cache;
}

std::vector<std::string> journal;
const engine::OnReset first{[] { journal.push_back("first"); }};
const engine::OnReset second{[] { journal.push_back("second"); }};

TEST(Statics, AResetGivesBackEveryStartValueAndRunsHandWrittenResetsInOrder) {
    counter = 1;
    names.push_back("b");
    cells[1] = 20;
    Cache().push_back("x");
    // The journal is not among the registered start values, so the test empties it by hand and the
    // lines the reset writes are still there to check.
    journal.clear();

    engine::ResetStatics();
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_EQ(std::vector<int>(cells, cells + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Cache().empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

TEST(StaticsDeathTest, AResetWhileARuntimeExistsIsRefused) {
    // In this style the child process runs the test binary again from the start instead of going
    // on from a bare fork, which matters once other threads exist. The runtime is built inside the
    // death statement, so it exists only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Runtime runtime;
            engine::ResetStatics();
        },
        "only while no runtime exists");
}

}  // namespace
