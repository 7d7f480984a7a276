/*
 * Checks the mail badge, the closing of the mail window and the requests that read and claim
 * mails, with a guest signed in to a seeded local backend. Each test starts a TestGame from a seed
 * and then calls SignIn, which the inbox requests rely on for their account. RunStep drives the
 * game's runtime until an asynchronous request has finished and hands back its result. The tests
 * then compare results with static state such as Postbox::isNew, the running call count and the
 * tool message ring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "accounts/zavod_account_guest.h"
#include "accounts/zavod_post.h"
#include "backend/zavod.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/device/Device.h"
#include "meta/Postbox.h"
#include "services/LocalBackend.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

constexpr const char* kBadge = "canvas/ui_new/window/hud/top/btn_post/new";

// This device's guest account with two mails in the test inbox and one in the partner's.
const char* kSeed = R"({
  "accounts": [{"id": "me", "guest_device": "test-device", "nickname": "Me"}],
  "mails": [
    {"account": "me", "table": "POST_TEST", "items": [{"item_code": "1", "item_count": 5}]},
    {"account": "me", "table": "POST_TEST", "messages": [{"language": "default", "title": "Hi", "content": "x"}]},
    {"account": "me", "table": "POST_PARTNER"}
  ]
})";

qmtest::Fixture Seeded() {
    qmtest::Fixture f;
    f.With("backend_seed.json", kSeed);
    return f;
}

// Starts from the current overrides and changes only the id, so the other overridden device values
// stay as the fixture set them.
void UseApplicationId(const char* id) {
    engine::DeviceOverrides d = engine::Device::overrides();
    d.applicationId = id;
    engine::Device::SetOverrides(d);
}

// Steps the runtime until the task is done or the limit of 10 is reached. The constexpr branch
// leaves the result out for tasks that return nothing, so the same helper serves both
// Postbox::Check_new and requests with an answer.
template <class T>
T RunStep(qmtest::TestGame& game, engine::Task<T> task) {
    game.Runtime().RunUntil([&] { return task.IsDone(); }, 10);
    EXPECT_TRUE(task.IsDone());
    if constexpr (!std::is_void_v<T>) return task.Result();
}

// Needs a running TestGame, because the plugin is taken from the current services and has to be
// set before the sign-in request. An answer with an ERROR_CODE ends this function at the
// assertion, so userInfo is only filled by a successful sign-in.
void SignIn(qmtest::TestGame& game) {
    zavod::plugin = &services::Services::Current()->plugin();
    TextMap answer = RunStep(game, zavod_account_guest::SignIn());
    ASSERT_FALSE(answer.contains("ERROR_CODE")) << answer["ERROR_CODE"];
    zavod::userInfo = answer;
}

TEST(Postbox, TheBadgeFollowsTheMailCountOfTheBuildsInbox) {
    // Two settings select the inbox. A build that is not live reads POST_TEST whatever its
    // application id is: the first and third cases share an id, and only isLive moves them from
    // POST_TEST to POST_PARTNER. The last case reads an inbox with two mails but expects 0,
    // because a failed count is treated as no new mail.
    struct Case {
        const char* name;
        bool isLive;
        const char* applicationId;
        bool refuse;
        const char* table;
        int count;
    } cases[] = {
        {"test build", false, "com.tessaly.quillmarch", false, "POST_TEST", 2},
        {"live build, empty inbox", true, "com.quillmarch.game", false, "POST_LIVE", 0},
        {"partner build", true, "com.tessaly.quillmarch", false, "POST_PARTNER", 1},
        {"failed count", false, "com.quillmarch.game", true, "POST_TEST", 0},
    };
    qmtest::TestGame game(Seeded());
    SignIn(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_system::data()["isLive"] = c.isLive;
        UseApplicationId(c.applicationId);
        EXPECT_EQ(zavod_post::tableCode(), c.table);
        if (c.refuse) services::Services::Current()->backend().RefuseNext("Inbox.Count", "50001");
        // The badge and the flag start at the opposite of what is expected, so Check_new has to
        // change them. With a count of 2 both start off; with a count of 0 both start on.
        engine::FindPath(kBadge)->SetActive(!(c.count > 0));
        Postbox::isNew = !(c.count > 0);
        const int callsBefore = zavod::CallCount();

        RunStep(game, Postbox::Check_new());

        EXPECT_EQ(Postbox::isNew, c.count > 0);
        EXPECT_EQ(engine::FindPath(kBadge)->activeSelf(), c.count > 0);
        EXPECT_EQ(zavod::CallCount(), callsBefore + 1) << "one counted request";
        const auto& ring = tool::messages();
        // The ring keeps messages from earlier cases, so the refused case stands last; placed
        // earlier, its message would still be counted in the cases after it.
        EXPECT_EQ(std::count(ring.begin(), ring.end(), "get item count. Fail"), c.refuse ? 1 : 0);
    }
}

TEST(Postbox, ClosingTheWindowRefreshesTheBadge) {
    qmtest::TestGame game(Seeded());
    SignIn(game);
    engine::GameObject* window = Postbox::tr();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Postbox::trContent()->childCount(), 0u) << "the row template waits outside the list";
    for (const char* close : {"btn_close", "layout/btns/btn_close"}) {
        SCOPED_TRACE(close);
        // The badge is switched off and isShow set by hand, so the checks below can only pass if
        // closing the window changes both.
        engine::FindPath(kBadge)->SetActive(false);
        tool::ShowLayout(*window);
        Postbox::isShow = true;
        game.WaitFrames(2);
        EXPECT_TRUE(game.Press("canvas/ui_new/window/dialog_post/" + std::string(close)));
        EXPECT_TRUE(game.ExpectInactive("canvas/ui_new/window/dialog_post"));
        EXPECT_FALSE(Postbox::isShow);
        // The badge depends on the answer to a count request, so it is waited for and not read
        // straight after the press.
        EXPECT_TRUE(game.WaitActive(kBadge, 2.0)) << "two mails wait in the test inbox";
    }
}

}  // namespace

namespace {

// Three mails of this device's guest: one item and one message, two items, and nothing.
const char* kReadSeed = R"({
  "accounts": [{"id": "me", "guest_device": "test-device", "nickname": "Me"}],
  "mails": [
    {"account": "me", "table": "POST_TEST", "item_key": "one", "items": [{"item_code": "1", "item_count": 5}],
     "messages": [{"language": "en", "title": "Hi", "content": "A gift"}]},
    {"account": "me", "table": "POST_TEST", "item_key": "two",
     "items": [{"item_code": "1", "item_count": 5}, {"item_code": "2", "item_count": 1}]},
    {"account": "me", "table": "POST_TEST", "item_key": "bare"}
  ]
})";

TEST(PostboxRequests, OneMailReadsFlatOrNotAtAll) {
    qmtest::Fixture f;
    f.With("backend_seed.json", kReadSeed);
    qmtest::TestGame game(f);
    SignIn(game);

    std::optional<Dict> one = RunStep(game, zavod_post::get_item("one"));
    ASSERT_TRUE(one.has_value());
    // The item and the message are merged into one flat dictionary: two keys from the item and
    // three from the message.
    EXPECT_EQ(one->size(), 5u);
    EXPECT_EQ(one->at("item_code").AsString(), "1");
    EXPECT_EQ(one->at("item_count").AsInt(), 5);
    EXPECT_EQ(one->at("language").AsString(), "en");
    EXPECT_EQ(one->at("title").AsString(), "Hi");
    EXPECT_EQ(one->at("content").AsString(), "A gift");

    std::optional<Dict> bare = RunStep(game, zavod_post::get_item("bare"));
    // A mail with no contents is still found, so it gives an empty dictionary. A failed read gives
    // no value at all, and callers must keep the two apart.
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(bare->empty()) << "no item and no message: no keys";

    const auto& ring = tool::messages();
    // The ring is held by reference and counted anew at each call, so the numbers add up: 1 after
    // the first failure, 2 after the second.
    const auto fails = [&] { return std::count(ring.begin(), ring.end(), "post. get item. Fail"); };
    EXPECT_FALSE(RunStep(game, zavod_post::get_item("two")).has_value()) << "two items do not fit";
    EXPECT_EQ(fails(), 1);
    EXPECT_FALSE(RunStep(game, zavod_post::get_item("nothing such")).has_value());
    EXPECT_EQ(fails(), 2);
}

TEST(PostboxRequests, SeveralMailsAreClaimedAllOrNone) {
    qmtest::Fixture f;
    f.With("backend_seed.json", kReadSeed);
    qmtest::TestGame game(f);
    SignIn(game);
    // The total already includes the sign-in, so the single claim request is measured against this
    // starting value.
    const int callsBefore = zavod::CallCount();
    EXPECT_TRUE(RunStep(game, zavod_post::Consume_items({"one", "bare"})));
    EXPECT_EQ(zavod::CallCount(), callsBefore + 1) << "one request for both";
    // Three mails were seeded and two are claimed, which leaves only "two".
    EXPECT_EQ(RunStep(game, zavod_post::get_itemCount()), 1);

    // The mail that can still be claimed is listed first, so claiming one at a time would already
    // have taken it before reaching the one that fails.
    EXPECT_FALSE(RunStep(game, zavod_post::Consume_items({"two", "one"}))) << "one is claimed already";
    EXPECT_EQ(RunStep(game, zavod_post::get_itemCount()), 1) << "and two stays unclaimed";
    // Claiming "two" alone now succeeds, which shows that the failed request left it usable and
    // not merely counted.
    EXPECT_TRUE(RunStep(game, zavod_post::Consume_items({"two"})));
    EXPECT_EQ(RunStep(game, zavod_post::get_itemCount()), 0);
}

}  // namespace
