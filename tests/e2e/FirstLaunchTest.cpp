// The first road through the game, played by the executable itself from scenario scripts:
// a fresh device to the lobby, then a second launch on the same data folder; and the same
// with Google and Apple, whose second launch comes after their tokens have expired.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "PlayScript.h"
#include "services/LocalBackend.h"
#include "support/RunProgram.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstLaunch, AFreshDeviceReachesTheLobbyAndTheSecondLaunchSignsInByItself) {
    qmtest::TempDir dir;
    int code = -1;
    const std::string first = qmtest::PlayScript(dir.path(), "first_launch.script", code);
    ASSERT_EQ(code, 0) << first;
    EXPECT_EQ(first.find("[E]"), std::string::npos) << first;
    EXPECT_EQ(first.find("drawn as its placeholder"), std::string::npos) << "every sprite has a picture";
    EXPECT_NE(first.find("lobby: the day rolls over"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "signin.png"));
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "lobby.png"));

    const std::string second = qmtest::PlayScript(dir.path(), "second_launch.script", code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_EQ(second.find("[E]"), std::string::npos) << second;
    EXPECT_EQ(second.find("drawn as its placeholder"), std::string::npos) << second;
    EXPECT_EQ(second.find("lobby: the day rolls over"), std::string::npos) << "one roll-over a day";
}

struct ProviderLaunch {
    const char* name;
    const char* signIn;   // the first launch's script
    const char* restart;  // the second's, two hours later
};

// Names the case in test output.
void PrintTo(const ProviderLaunch& c, std::ostream* os) {
    *os << c.name;
}

class ProviderLaunches : public ::testing::TestWithParam<ProviderLaunch> {};

TEST_P(ProviderLaunches, ASignInThenTwoHoursLaterAPressSignsTheSameAccountInAgain) {
    const ProviderLaunch& c = GetParam();
    qmtest::TempDir dir;
    int code = -1;
    const std::string first = qmtest::PlayScript(dir.path(), c.signIn, code);
    ASSERT_EQ(code, 0) << first;
    EXPECT_EQ(first.find("[E]"), std::string::npos) << first;

    const std::string second = qmtest::PlayScript(dir.path(), c.restart, code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_EQ(second.find("[E]"), std::string::npos) << second;

    services::LocalBackend backend(services::BackendOptions{dir.path() + "/data"}, nullptr);
    const auto accounts = backend.Accounts();
    ASSERT_EQ(accounts.size(), 1u) << "both launches signed in to one account";
    EXPECT_EQ(accounts[0].kind, "linked");
    EXPECT_EQ(accounts[0].state, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Providers, ProviderLaunches,
    ::testing::Values(ProviderLaunch{"google", "google_signin.script", "google_restart.script"},
                      ProviderLaunch{"apple", "apple_signin.script", "apple_restart.script"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
