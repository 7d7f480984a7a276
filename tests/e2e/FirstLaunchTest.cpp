// The first road through the game, played by the executable itself from scenario scripts:
// a fresh device to the lobby, then a second launch on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlayScript.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstLaunch, AFreshDeviceReachesTheLobbyAndTheSecondLaunchSignsInByItself) {
    qmtest::TempDir dir;
    int code = -1;
    const std::string first = qmtest::PlayScript(dir.path(), "first_launch.script", code);
    ASSERT_EQ(code, 0) << first;
    EXPECT_EQ(first.find("[E]"), std::string::npos) << first;
    EXPECT_NE(first.find("lobby: the day rolls over"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "signin.png"));
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "lobby.png"));

    const std::string second = qmtest::PlayScript(dir.path(), "second_launch.script", code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_EQ(second.find("[E]"), std::string::npos) << second;
    EXPECT_EQ(second.find("lobby: the day rolls over"), std::string::npos) << "one roll-over a day";
}

}  // namespace
