#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SignedInGame.h"
#include "accounts/zavod_post.h"
#include "backend/zavod.h"
#include "core/prefs.h"
#include "economy/Dialog_adStamp.h"
#include "economy/Rewards.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "meta/Postbox.h"
#include "meta/Postbox_item.h"
#include "playerdata/userData.h"

using namespace qm;

namespace {

constexpr const char* kWindow = "canvas/ui_new/window/dialog_post";
constexpr const char* kBadge = "canvas/ui_new/window/hud/top/btn_post/new";

// This device's guest with three mails: five items (two of them gems, two diamonds) in Korean
// and a default text; a Korean note without items; death stones expiring in 1d 1h 1m 1s.
const char* kSeed = R"({
  "accounts": [{"id": "me", "guest_device": "test-device", "nickname": "Me"}],
  "mails": [
    {"account": "me", "table": "POST_TEST", "item_key": "gift", "expire_sec": 20000000,
     "items": [{"item_code": "1", "item_count": 100}, {"item_code": "0", "item_count": 5},
               {"item_code": "1", "item_count": 50}, {"item_code": "3", "item_count": 7},
               {"item_code": "0", "item_count": 2}],
     "messages": [{"language": "KO", "title": "선물", "content": "받으세요"},
                  {"language": "default", "title": "Gift", "content": "For you"}]},
    {"account": "me", "table": "POST_TEST", "item_key": "note", "expire_sec": 20000000,
     "messages": [{"language": "KO", "title": "공지", "content": "안내"}]},
    {"account": "me", "table": "POST_TEST", "item_key": "stones", "expire_sec": 90061,
     "items": [{"item_code": "3", "item_count": 4}],
     "messages": [{"language": "default", "title": "Stones", "content": "Four"}]}
  ]
})";

class PostboxWindowTest : public qmtest::SignedInGame {
  protected:
    explicit PostboxWindowTest(const char* seed = kSeed) : SignedInGame(seed) {}

    // Opens the window and runs until the list is drawn.
    void Open() {
        Postbox::Show();
        Settle();
    }
    std::vector<Postbox_item*> Rows() {
        std::vector<Postbox_item*> rows;
        for (engine::GameObject* o : Postbox::trContent()->Children())
            if (auto* row = o->GetComponent<Postbox_item>(); row && !o->IsBeingDestroyed())
                rows.push_back(row);
        return rows;
    }
    Postbox_item* Row(const std::string& key) {
        for (Postbox_item* r : Rows())
            if (r->item_key == key) return r;
        return nullptr;
    }
    void Claim(const std::string& key) {
        Postbox_item* row = Row(key);
        ASSERT_NE(row, nullptr) << key;
        engine::Find(row->gameObject(), "btn_reward")->GetComponent<engine::ui::Button>()->onClick().Invoke();
        Settle();
    }
    int64_t Balance(const char* code) { return backend().Balance(zavod::openId(), code); }
    static bool Active(engine::GameObject& row, const std::string& path) {
        return engine::Find(row, path)->activeSelf();
    }
};

TEST_F(PostboxWindowTest, TheListShowsEachMailWithItsTextExpiryAndRewards) {
    Open();
    EXPECT_TRUE(game.ExpectActive(kWindow));
    EXPECT_TRUE(Postbox::isShow);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_FALSE(engine::FindPath(std::string(kWindow) + "/layout/t_empty")->activeSelf());

    engine::GameObject& gift = Row("gift")->gameObject();
    EXPECT_EQ(TextAt(&gift, "t_title"), "Gift") << "an English player reads the default text";
    EXPECT_EQ(TextAt(&gift, "t_content"), "For you");
    EXPECT_EQ(TextAt(&gift, "t_leftTime"), json::strUI(280));
    EXPECT_EQ(TextAt(&gift, "btn_reward/t"), json::strUI(2004));
    EXPECT_FALSE(Active(gift, "btn_reward/icon_ad"));
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Active(gift, "reward/" + std::to_string(slot)));
    EXPECT_EQ(TextAt(&gift, "reward/0/t_amount"), "100");
    EXPECT_EQ(TextAt(&gift, "reward/2/t_amount"), "50");
    // Three slots show the first three items; all five are counted, one resource summed.
    ASSERT_EQ(Row("gift")->rewards_temp.size(), 3u);
    EXPECT_EQ(Row("gift")->rewards_temp.at("gem"), 150);
    EXPECT_EQ(Row("gift")->rewards_temp.at("diamond"), 7);
    EXPECT_EQ(Row("gift")->rewards_temp.at("stone_death"), 7);

    engine::GameObject& note = Row("note")->gameObject();
    EXPECT_FALSE(Active(note, "btn_reward"));
    EXPECT_FALSE(Active(note, "reward"));
    EXPECT_EQ(TextAt(&note, "t_title"), "") << "no message of the player's language: the template's text";

    engine::GameObject& stones = Row("stones")->gameObject();
    EXPECT_EQ(TextAt(&stones, "t_leftTime"), json::strUI(7002) + " : 1d 1h 1m");
    EXPECT_TRUE(Active(stones, "reward/0"));
    EXPECT_FALSE(Active(stones, "reward/1"));

    struct Case {
        const char* language;
        const char* giftTitle;
        const char* noteTitle;
    } cases[] = {{"kr", "선물", "공지"}, {"jp", "Gift", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        userData::language(c.language);
        Open();
        EXPECT_EQ(TextAt(&Row("gift")->gameObject(), "t_title"), c.giftTitle);
        EXPECT_EQ(TextAt(&Row("note")->gameObject(), "t_title"), c.noteTitle);
    }
}

TEST_F(PostboxWindowTest, AFailedRequestListsNoMail) {
    struct Case {
        const char* call;
        bool emptyLabel;
    } cases[] = {{"Inbox.Count", true}, {"Inbox.Items", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Open();
        ASSERT_EQ(Rows().size(), 3u);
        backend().RefuseNext(c.call, "50001");
        Open();
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(engine::FindPath(std::string(kWindow) + "/layout/t_empty")->activeSelf(), c.emptyLabel);
    }
}

TEST_F(PostboxWindowTest, AClaimConsumesTheMailAndGrantsItsSummedResourcesOnce) {
    Open();
    const int64_t gems = Balance("GE"), diamonds = Balance("DI"), stones = Balance("AP");
    Postbox_item* gift = Row("gift");
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(game.Press(gift->gameObject().Path() + "/btn_reward")) << "the first row's claim button";
    // A second press of the same row starts nothing.
    engine::Find(gift->gameObject(), "btn_reward")->GetComponent<engine::ui::Button>()->onClick().Invoke();
    Settle();

    EXPECT_EQ(Balance("GE"), gems + 150);
    EXPECT_EQ(Balance("DI"), diamonds + 7);
    EXPECT_EQ(Balance("AP"), stones + 7) << "the items after the third are granted too";
    EXPECT_EQ(Row("gift"), nullptr) << "the claimed mail is gone from the list";
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_TRUE(game.ExpectActive("canvas/ui_new/window/dialog_reward"));
}

TEST_F(PostboxWindowTest, ClaimingEveryMailEmptiesTheBoxAndClearsTheBadge) {
    Open();
    const int64_t stones = Balance("AP");
    Claim("gift");
    Claim("stones");
    EXPECT_EQ(Balance("AP"), stones + 7 + 4);
    ASSERT_EQ(Rows().size(), 1u) << "the note has nothing to claim";
    EXPECT_FALSE(Active(Rows()[0]->gameObject(), "btn_reward"));

    // An inbox without mails: the empty label, and no badge once the window closes.
    ASSERT_TRUE(Run(zavod_post::Consume_item("note")));
    Rewards::Press_close();
    Dialog_adStamp::Hide();  // each claim is a reward payout and stamps the card, which opens
    Open();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(game.ExpectActive(std::string(kWindow) + "/layout/t_empty"));
    engine::FindPath(kBadge)->SetActive(true);
    ASSERT_TRUE(game.Press(std::string(kWindow) + "/layout/btns/btn_close"));
    Settle();
    EXPECT_FALSE(engine::FindPath(kBadge)->activeSelf());
    EXPECT_FALSE(Postbox::isNew);
}

TEST_F(PostboxWindowTest, ARefusedClaimGrantsNothingAndAnUnstoredGrantIsPaidOnceLater) {
    Open();
    const int64_t gems = Balance("GE");
    backend().RefuseNext("Inbox.ConsumeItem", "50001");
    Claim("gift");
    EXPECT_EQ(Balance("GE"), gems) << "nothing granted";
    EXPECT_NE(Row("gift"), nullptr) << "the mail is listed again";

    // The backend consumes the mail but does not take the grant: the claim stays owed on this
    // device, is paid when the window opens again, and only then.
    backend().RefuseNext("Currency.Charge", "50001");
    Claim("gift");
    EXPECT_EQ(Balance("GE"), gems);
    EXPECT_EQ(Row("gift"), nullptr) << "consumed at the backend";

    Rewards::Press_close();
    Postbox::Show();
    Run(Postbox::Pay_unpaid());  // while the opening's payment runs: no second one
    Settle();
    EXPECT_EQ(Balance("GE"), gems + 150);
    Rewards::Press_close();
    Open();
    Run(Postbox::Check_new());
    Settle();
    EXPECT_EQ(Balance("GE"), gems + 150) << "paid once";
}

// The grant of a consumed mail is carried out but its answer is lost: the claim stays owed on
// the device, and its payment at the next opening carries the mail's request id, so the
// backend pays it once.
TEST_F(PostboxWindowTest, AGrantWhoseAnswerWasLostIsPaidOnceByTheRetry) {
    Open();
    const int64_t gems = Balance("GE");
    const std::string owed = "postbox_unpaid_" + zavod::openId();
    backend().LoseAnswerNext("Currency.Charge", "connection reset");
    Claim("gift");
    EXPECT_EQ(Balance("GE"), gems + 150) << "the backend took the grant";
    EXPECT_FALSE(Rewards::tr()->activeSelf()) << "to the game nothing was stored";
    EXPECT_TRUE(prefs::Is(owed)) << "so the claim is owed";

    Open();
    Settle();
    EXPECT_EQ(Balance("GE"), gems + 150) << "paid once";
    EXPECT_FALSE(prefs::Is(owed)) << "the retry was answered as applied";
    Rewards::Press_close();
    Open();
    Run(Postbox::Check_new());
    Settle();
    EXPECT_EQ(Balance("GE"), gems + 150);
}

// A mail that carries a totem (its key has no currency code, so it can never be granted) and
// gems: the claim pays the gems once; the totem is left out, and the claim is not owed for it.
const char* kTotemSeed = R"({
  "accounts": [{"id": "me", "guest_device": "test-device", "nickname": "Me"}],
  "mails": [
    {"account": "me", "table": "POST_TEST", "item_key": "mixed", "expire_sec": 20000000,
     "items": [{"item_code": "51", "item_count": 1}, {"item_code": "1", "item_count": 30}],
     "messages": [{"language": "default", "title": "Mixed", "content": "A totem and gems"}]}
  ]
})";

class PostboxTotemMail : public PostboxWindowTest {
  protected:
    PostboxTotemMail() : PostboxWindowTest(kTotemSeed) {}
};

TEST_F(PostboxTotemMail, AnUngrantableItemIsLeftOutAndTheRestPaidOnce) {
    Open();
    const int64_t gems = Balance("GE");
    const size_t queued = Rewards::que_forUI.size();
    Claim("mixed");
    EXPECT_EQ(Balance("GE"), gems + 30);
    EXPECT_FALSE(prefs::Is("postbox_unpaid_" + zavod::openId())) << "nothing is owed";
    for (size_t i = queued; i < Rewards::que_forUI.size(); ++i)
        EXPECT_EQ(Rewards::que_forUI[i].at("item_id").AsInt(), 1) << "gems only";
    Rewards::Press_close();
    Open();
    Run(Postbox::Check_new());
    Settle();
    EXPECT_EQ(Balance("GE"), gems + 30) << "paid once";
}

}  // namespace
