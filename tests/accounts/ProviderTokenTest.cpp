// A start long after a Google or Apple sign-in: the token kept from it has expired, so the
// remembered sign-in cannot prove the player any more. The panel comes back, and a press on
// the provider's button goes on to the account picker and signs the same account in again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProviderFixture.h"
#include "core/keys.h"
#include "engine/Time.h"

using namespace qm;

namespace {

struct ProviderCase {
    const char* name;
    const char* provider;
    std::string_view tokenKey;
    std::string_view uidKey;
    const char* button;
    const char* email;
    const char* openId;  // of the account the seed links to that test account
};

// Names the case in test output.
void PrintTo(const ProviderCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kSeed = R"({"accounts": [
    {"id": "g", "linked": {"provider": "google", "email": "player.one@example.test"}, "open_id": "OPEN-GOOGLE",
     "nickname": "Gale"},
    {"id": "a", "linked": {"provider": "apple", "email": "apple.player@example.test"}, "open_id": "OPEN-APPLE",
     "nickname": "Ash"}]})";

class ExpiredProviderToken : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(ExpiredProviderToken, TwoHoursLaterTheStartShowsThePanelAndAPressSignsInAgain) {
    const ProviderCase& c = GetParam();
    qmtest::ProviderStart start(qmtest::Fixture::NewDevice().With("backend_seed.json", kSeed));
    // What the sign-in two hours ago left on the device.
    const std::string oldToken = start.ProviderToken(c.provider, c.email);
    const std::string uid = start.Uid(c.provider, c.email);
    userData::info_account[std::string(keys::LOGIN_TYPE)] = c.provider;
    userData::info_account[std::string(c.tokenKey)] = oldToken;
    userData::info_account[std::string(c.uidKey)] = uid;
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 2 * 3600 * 1000);

    Dialog_login::Show("title").Detach();
    start.game.WaitReal(3);
    ASSERT_TRUE(start.game.ExpectActive(qmtest::kLoginPanel)) << "the player can choose again";
    EXPECT_TRUE(start.LinkedUids().empty()) << "nothing proves the stored user";
    EXPECT_TRUE(start.game.ExpectInactive(qmtest::kNotice));
    EXPECT_FALSE(Waiting::isWaiting);

    start.picker().Push(services::PickOutcome::Complete(c.email));
    if (!Dialog_login::isCheckedPrivacy) start.game.Press(qmtest::kLoginAgree);
    start.game.Press(c.button);
    ASSERT_TRUE(start.Until([] { return zavod::isLogined() && !Waiting::isWaiting; }));

    EXPECT_EQ(start.picker().requests().size(), 1u);
    EXPECT_EQ(start.LinkedUids(), std::vector<std::string>{uid});
    EXPECT_EQ(zavod::openId(), c.openId) << "the same account as before";
    EXPECT_EQ(zavod::loginType_current, c.provider);
    const std::string newToken = start.Record(std::string(c.tokenKey));
    EXPECT_NE(newToken, oldToken) << "the next start proves the player with the fresh token";
    EXPECT_NE(newToken, "<none>");
    EXPECT_TRUE(start.game.ExpectInactive(qmtest::kLoginPanel));
}

INSTANTIATE_TEST_SUITE_P(
    Providers, ExpiredProviderToken,
    ::testing::Values(ProviderCase{"google", "google", keys::ID_TOKEN_GOOGLE, keys::UID_FIREBASE_GOOGLE,
                                   qmtest::kLoginGoogle, qmtest::kPlayerOne, "OPEN-GOOGLE"},
                      ProviderCase{"apple", "apple", keys::ID_TOKEN_APPLE, keys::UID_FIREBASE_APPLE,
                                   qmtest::kLoginApple, qmtest::kApplePlayer, "OPEN-APPLE"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
