/*
 * Checks coupon use, the game log upload and the help desk against the local backend. The coupon
 * tests build their own runtime, storage and services over a temporary directory, because the
 * coupons have to be seeded before the backend opens its database; the others use the shared rank
 * fixture. Requests finish only while frames run, so each check of a result follows a run of
 * frames.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/RankFixture.h"
#include "accounts/zavod_account_guest.h"
#include "accounts/zavod_contact.h"
#include "accounts/zavod_coupon.h"
#include "accounts/zavod_log.h"
#include "core/tool.h"
#include "services/LocalBackend.h"

namespace {

using namespace qm;

// Writes the backend's seed file before the backend first opens its database.
struct SeedFile {
    SeedFile(const std::string& dir, const std::string& text) {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before any later member is built.
        std::ofstream(std::filesystem::path(dir) / services::LocalBackend::kSeedFileName) << text;
    }
};

class CouponTest : public ::testing::Test {
  protected:
    CouponTest() {
        engine::DeviceClock::Set(1767225600000);
        // The members below are already built when this body runs, so svc can supply the client,
        // and each test starts with a guest session in userInfo.
        zavod::plugin = &svc.plugin();
        zavod::userInfo = Run(zavod_account_guest::SignIn());
    }
    template <class T>
    T Run(engine::Task<T> task) {
        // The limit of 600 frames turns a request that never finishes into a failed check instead
        // of an endless loop.
        for (int i = 0; i < 600 && !task.IsDone(); ++i) runtime.Frame();
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }

    // The order of these members matters. The directory must exist before the seed is written into
    // it, and the seed must be there before svc starts the backend. Destruction runs in reverse,
    // so the directory goes last.
    qmtest::TempDir dir;
    SeedFile seed{dir.path(), R"({"coupons": [
        {"code": "TWO", "items": [{"item_code": "3", "item_count": 2.9}, {"item_code": "2", "item_count": 100}]},
        {"code": "EMPTY", "items": []},
        {"code": "ODD", "items": [{"item_code": "gem", "item_count": 5}, {"item_code": 7, "item_count": 1.5}]}]})"};
    engine::Runtime runtime;
    engine::Storage storage{dir.path()};
    services::Services svc{services::ServicesConfig{dir.path(), "", "test-device", 0.1}};
};

TEST_F(CouponTest, ACouponBecomesItsResourceRewardsOnce) {
    using Rewards = std::optional<std::vector<reward_record>>;
    auto resource = [](int id, int amount) {
        return reward_record{{"item_type", "resource"}, {"item_id", id}, {"amount", amount}};
    };
    struct Case {
        const char* code;
        // An empty list and nullopt differ: EMPTY is accepted and gives nothing, while a refused
        // code gives nullopt.
        Rewards expected;
    };
    // Amounts lose their fraction, so 2.9 becomes 2 and 1.5 becomes 1. An item code may be text or
    // a number: "3" and 7 keep their value, and "gem", which is no number, becomes 0. The order
    // counts too, as the last TWO is refused only because the first one used it up.
    const std::vector<Case> cases = {
        {"TWO", std::vector{resource(3, 2), resource(2, 100)}},
        {"EMPTY", std::vector<reward_record>{}},
        {"ODD", std::vector{resource(0, 5), resource(7, 1)}},
        {"two", std::nullopt},  // codes are compared exactly as typed
        {"TWO", std::nullopt},  // used once already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int calls = zavod::CallCount();
        EXPECT_EQ(Run(zavod_coupon::Consume(c.code)), c.expected);
        // A refused code costs one backend call as well, so codes are judged by the backend and
        // not beforehand by the client.
        EXPECT_EQ(zavod::CallCount(), calls + 1);
    }
}

class BackendServicesTest : public qmtest::RankFixture {
  protected:
    // Debug lines holding `text` among the recent ones.
    static size_t DebugLines(const std::string& text) {
        size_t n = 0;
        for (const auto& line : tool::messages()) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(BackendServicesTest, AGameLogUploadRemovesOnlyWhatItSent) {
    zavod_log::data = {{"clear_general", "3"}};
    // Applies to the next save only, so the second upload below goes through.
    backend().RefuseNext("GameLog.Save", "50001");
    zavod_log::Set_log();
    runtime.RunFrames(30);
    EXPECT_EQ(zavod_log::data, (TextMap{{"clear_general", "3"}})) << "a failed upload keeps every entry";

    zavod_log::data["clear_general"] = "4";
    zavod_log::data["fail_tiny"] = "1";
    zavod_log::Set_log();
    // Set_log has already taken its copy with fail_tiny=1. When the answer comes, an entry is
    // removed only if it still has the value that was sent: clear_general=4 goes, fail_tiny=2
    // stays for the next upload, and clear_boss was not part of this one.
    zavod_log::data["fail_tiny"] = "2";  // a newer battle while the upload is on its way
    zavod_log::data["clear_boss"] = "0";
    runtime.RunFrames(30);
    EXPECT_EQ(zavod_log::data, (TextMap{{"fail_tiny", "2"}, {"clear_boss", "0"}}));
    EXPECT_EQ(spy.Of("Save"), (std::vector<std::string>{"Save GAME_LOG clear_general=3",
                                                        "Save GAME_LOG clear_general=4 fail_tiny=1"}));
    EXPECT_EQ(backend().GameLogs(zavod::openId()),
              (std::vector<std::string>{R"({"clear_general":"4","fail_tiny":"1"})"}));
}

TEST_F(BackendServicesTest, TheHelpDeskOpensForTheSessionsUuid) {
    // Kept aside because the session is emptied next, to open the help desk once without a uuid.
    // That opening is recorded as "-".
    const std::string uuid = zavod::uuId();
    zavod::userInfo.clear();
    zavod_contact::Show();
    zavod::userInfo["uuid"] = uuid;
    const int calls = zavod::CallCount();
    zavod_contact::Show();
    EXPECT_EQ(zavod::CallCount(), calls + 1);
    EXPECT_EQ(svc.plugin().helpDeskOpenings(), (std::vector<std::string>{"-", uuid}));
    runtime.RunFrames(30);
    // One line for each opening; the callbacks come in later frames, hence the run just before.
    EXPECT_EQ(DebugLines("Close Callback"), 2u);
}

}  // namespace
