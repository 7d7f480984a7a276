/*
 * Boots the whole test game and checks that the service bundle is reachable through its global
 * accessors, works on the game's data folder and disappears with the game. One guest sign-in goes
 * through the plugin to prove that answers arrive while the game's frames run.
 */
#include "ServiceFixture.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "support/TestGame.h"

namespace {

// The game boots with every stand-in on its data folder, reachable the way game code asks.
TEST(ServicesInTheGame, TheGameBootsWithEveryStandInOnItsDataFolder) {
    qmtest::TestGame game;
    auto* current = services::Services::Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(services::Plugin::GetInstance(), &current->plugin());
    EXPECT_EQ(current->config().dataDir, game.DataDir());
    EXPECT_EQ(current->identity().PickAccountsOf("google").size(), 2u) << "the shipped test accounts";

    std::optional<services::Answer> answer;
    services::Plugin::GetInstance()->Account().GuestSignIn([&](const services::Answer& a) { answer = a; });
    // The callback must not run inside the call, so the answer is still empty until frames have
    // run.
    EXPECT_FALSE(answer);
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return answer.has_value(); }, 2.0));
    EXPECT_TRUE(answer->ok());
    EXPECT_GE(game.Runtime().frame(), 6u) << "after the default delay of 0.1 s";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(game.DataDir()) / "backend.sqlite"));
}

// The inner block destroys the game before the checks, and both accessors must then give null
// rather than a stale pointer.
TEST(ServicesInTheGame, TheBundleIsGoneWithTheGame) {
    { qmtest::TestGame game; }
    EXPECT_EQ(services::Services::Current(), nullptr);
    EXPECT_EQ(services::Plugin::GetInstance(), nullptr);
}

}  // namespace
