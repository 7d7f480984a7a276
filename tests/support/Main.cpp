// The main of every test binary. The game's hooks are installed once, as the game's start
// installs them, so a fixture that builds its own runtime reaches the same layers the game
// does; they are not player state and the reset leaves them. Before each test every static
// record of the game goes back to its start value and the environment to what the binary
// started with, so a binary run whole behaves as if each test had a process of its own (as
// ctest runs them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/Statics.h"
#include "game/Boot.h"

extern char** environ;

namespace {

using Environment = std::map<std::string, std::string>;

Environment CurrentEnvironment() {
    Environment env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return env;
}

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  public:
    ResetBeforeEachTest() : start_(CurrentEnvironment()) {}

  private:
    // Before the test's fixture is made, after the previous test's is gone.
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::ResetStatics();
        // Variables a test set (a locale, a driver, a longer PATH) go back.
        for (const auto& [name, value] : CurrentEnvironment())
            if (!start_.contains(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : start_) setenv(name.c_str(), value.c_str(), 1);
    }

    const Environment start_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qm::Boot::Install_hooks();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
