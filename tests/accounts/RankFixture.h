#pragma once

#include <string>
#include <utility>

#include "accounts/SpyPlugin.h"
#include "accounts/zavod_account.h"
#include "backend/zavod.h"
#include "core/configs.h"
#include "engine/Task.h"
#include "engine/device/Device.h"
#include "services/LocalIdentity.h"
#include "support/BackendFixture.h"

// The backend stand-in with a signed-in guest named "alice", behind a client that notes the
// leaderboard, coupon and game-log requests.
namespace qmtest {

class RankFixture : public ZavodFixture {
  protected:
    RankFixture() {
        SetFlavour(false, "com.quillmarch.game");
        qm::zavod::plugin = &spy;
        SignInGuest();
        Name("alice");
    }

    // Names the signed-in account at the backend and in the session.
    void Name(const std::string& nickname) {
        engine::Promise<bool> done;
        svc.plugin().Account().NicknamePut(
            nickname, true, [done](const services::Answer& a) mutable { done.SetValue(a.ok()); });
        ASSERT_TRUE(Run(done.AsTask())) << "the backend refused the name " << nickname;
        qm::zavod::SetNickname(nickname);
    }

    // Signs in to a new linked account (another player) and makes it the session.
    void SignInOtherAccount(const std::string& email, const std::string& nickname) {
        auto& id = svc.identity();
        id.AddTestAccount({"google", "g-" + nickname, email, nickname});
        auto user = id.UserOf(*id.FindTestAccount("google", email), true);
        qm::TextMap answer = Run(qm::zavod_account::Sign_in(user->uid, id.IssueIdToken(*user)));
        ASSERT_FALSE(answer.contains("ERROR_CODE")) << answer["ERROR_CODE"];
        qm::zavod::userInfo = answer;
        Name(nickname);
    }

    // Chooses the build flavour: the live flag and the application identifier.
    static void SetFlavour(bool isLive, const std::string& applicationId) {
        qm::config_system::data()["isLive"] = isLive;
        engine::DeviceOverrides o = engine::Device::overrides();
        o.applicationId = applicationId;
        engine::Device::SetOverrides(o);
    }

    SpyPlugin spy{recorder};
};

}  // namespace qmtest
