// The first road through the game, played by the executable itself from scenario scripts:
// a fresh device to the lobby, then a second launch on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
const fs::path kScripts = fs::path(QM_TEST_FIXTURES) / ".." / "e2e" / "scripts";

// Plays one script headless on the data folder; answers the run's log.
std::string Play(const qmtest::TempDir& dir, const char* script, int& code) {
    const fs::path run = fs::path(dir.path()) / script;
    qmtest::WriteScript(kScripts / script, run, dir.path());
    std::string log;
    code = qmtest::RunProgram({QM_QUILLMARCH_EXE, "--headless", "--seed", "7", "--language", "en",
                               "--data-dir", dir.path() + "/data", "--script", run.string()},
                              {}, log, fs::path(dir.path()) / (std::string(script) + ".log"));
    return log;
}

TEST(FirstLaunch, AFreshDeviceReachesTheLobbyAndTheSecondLaunchSignsInByItself) {
    qmtest::TempDir dir;
    int code = -1;
    const std::string first = Play(dir, "first_launch.script", code);
    ASSERT_EQ(code, 0) << first;
    EXPECT_EQ(first.find("[E]"), std::string::npos) << first;
    EXPECT_EQ(first.find("drawn as its placeholder"), std::string::npos) << "every sprite has a picture";
    EXPECT_NE(first.find("lobby: the day rolls over"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "signin.png"));
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "lobby.png"));

    const std::string second = Play(dir, "second_launch.script", code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_EQ(second.find("[E]"), std::string::npos) << second;
    EXPECT_EQ(second.find("drawn as its placeholder"), std::string::npos) << second;
    EXPECT_EQ(second.find("lobby: the day rolls over"), std::string::npos) << "one roll-over a day";
}

}  // namespace
