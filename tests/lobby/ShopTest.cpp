/*
 * Drives the shop with a signed-in player: balances and player data are set, a tab is opened, and
 * a product is bought, claimed or refused. Some tests go through the buttons, others call
 * Process_buy or ads::Show_rewarded directly to reach the payout without the dialogs. Results are
 * read from the backend balances, the pending and owned item stores, the counters and stamps, and
 * the card objects in the scene. Detached presses need a Settle before their checks, while Run
 * hands back the result of the step it is given. Cases in a loop share the player's data, so each
 * one resets what it is going to count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Dialog_notice.h"
#include "core/Waiting.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "economy/Lobby_shop_tap.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "lobby/Dialog_buy_shopItem.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_shop.h"
#include "lobby/Lobby_shop_discount.h"
#include "lobby/Lobby_shop_item.h"
#include "lobby/ShopGame.h"
#include "lobby/ads.h"
#include "playerdata/Shop_timer.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/timer_leftTime.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"
#include "support/GameSheets.h"

using namespace qm;

namespace {

const std::string kShop = "window/shop/";

class ShopTest : public qmtest::ShopGame {
  protected:
    // The shop shown on a tab, its card redraws settled.
    void Open(const std::string& tab) {
        // Show opens on the tab named here, so it has to be set first.
        Lobby_shop_tap::focusedTap = tab;
        Lobby_shop::Show();
        Settle(30);
        // An ASSERT in a helper leaves only the helper; the calling test goes on after the
        // failure.
        ASSERT_TRUE(Lobby_shop::isShow());
    }
    engine::GameObject* Card(int id) { return Lobby_shop::Card(id); }
    // Reads a label below a card. If the card, the child or its text component is not there, it
    // returns a marker naming the child, so that a comparison fails with a readable text instead
    // of dereferencing null.
    std::string CardText(int id, const std::string& child) {
        engine::GameObject* o = Card(id) ? engine::Find(*Card(id), child) : nullptr;
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label " + child + ">";
    }
    // Tells whether a child of a card is active. A child that cannot be found fails the test and
    // counts as hidden, so a mistyped path cannot pass as a hidden part.
    bool CardShows(int id, const std::string& child) {
        engine::GameObject* o = Card(id) ? engine::Find(*Card(id), child) : nullptr;
        EXPECT_NE(o, nullptr) << id << "/" << child;
        return o && o->activeSelf();
    }
    // Card(id) is dereferenced without a check, so the card must exist in the list.
    Lobby_shop_item& Item(int id) {
        auto* item = Card(id)->GetComponent<Lobby_shop_item>();
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    // Stores an offer as the day's draw would.
    void Offer(int grade, int unitId) {
        // The value is a unit id, or -1 for no offer. Zero cannot mean "none", since it is the id
        // of a real unit.
        prefs::Set_data(Lobby_shop_tap::OfferKey(grade), "int", Value(unitId));
    }
    int StoredOffer(int grade) { return prefs::Get_data(Lobby_shop_tap::OfferKey(grade))->AsInt(); }
    // Gives the player a unit at a grade. The unit id is passed as the second argument and again
    // as "id" in the stats, so owning several copies of one unit is beyond this helper.
    void OwnUnit(int unitId, int grade) {
        Dict stats;
        stats["id"] = unitId;
        stats["grade_id"] = grade;
        userData::Add_myItem("unit", unitId, stats);
    }
    // A unit row that is no life tower.
    int AUnit(size_t i = 0) { return json_unit::ids_unit.at(i); }
};

TEST_F(ShopTest, TheShopReopensOnItsLastTabAndCountsDownTheDayOnlyOnPackages) {
    Have({{"stone_energy", 7}});
    // No tab has been pressed yet, so this first opening shows the starting tab, "box".
    Lobby_shop::Show();
    Settle(5);
    EXPECT_EQ(TextAt(kShop + "layout/top/resource/stone_energy/t"), "7");
    EXPECT_EQ(Lobby_shop_tap::focusedTap, "box");
    for (const std::string& tab : Lobby_shop::tapNames) {
        EXPECT_EQ(Shown(kShop + "layout/layout_" + tab), tab == "box") << tab;
        EXPECT_EQ(Shown(kShop + "layout/tap/btn_" + tab + "/color"), tab == "box") << tab;
    }
    EXPECT_EQ(TextAt(kShop + "layout/top/t_title"), json::strUI(103));

    Click(kShop + "layout/tap/btn_package", 5);
    // Hiding and showing again without naming a tab proves that the choice survives in focusedTap.
    Lobby_shop::Hide();
    Lobby_shop::Show();
    Settle(5);
    EXPECT_EQ(Lobby_shop_tap::focusedTap, "package");
    EXPECT_TRUE(Shown(kShop + "layout/layout_package"));
    EXPECT_FALSE(Shown(kShop + "layout/layout_box"));
    // The countdown component exists only while the package tab is open: it is added when the tab
    // is shown, taken off when another tab is pressed, and added again on the return, as the
    // presses at the end of this test check.
    EXPECT_NE(Lobby_shop::trTaps("package")->GetComponent<timer_leftTime_daily>(), nullptr);
    Settle(60);
    EXPECT_NE(TextAt(kShop + "layout/layout_package/scroll_inventory/viewport/content/tap_daily/t_leftTime"),
              "")
        << "the countdown writes the time to the next day";

    Click(kShop + "layout/tap/btn_box", 2);
    EXPECT_EQ(Lobby_shop::trTaps("package")->GetComponent<timer_leftTime_daily>(), nullptr);
    Click(kShop + "layout/tap/btn_package", 2);
    EXPECT_NE(Lobby_shop::trTaps("package")->GetComponent<timer_leftTime_daily>(), nullptr);
}

TEST_F(ShopTest, DailyOfferCardsAndTheirHeaderShowOnlyWithAnOffer) {
    const std::string list = kShop + "layout/layout_package/scroll_inventory/viewport/content/";
    // All four grades are set to "no offer" first, so no offer stored earlier can show a card.
    for (int grade = 1; grade <= 4; ++grade) Offer(grade, -1);
    Open("package");
    // The card of an offer has the id 50 plus its grade, so grades 1 to 4 are the cards 51 to 54.
    for (int id = 51; id <= 54; ++id) EXPECT_FALSE(Card(id)->activeSelf()) << id;
    EXPECT_FALSE(Shown(list + "tap_daily"));
    EXPECT_FALSE(Shown(list + "blank_tapDaily"));

    Offer(2, AUnit());
    // Showing the tab again draws its cards from the stored offers, now with one of grade 2, which
    // is card 52.
    Lobby_shop_tap::Show_tap("package");
    Settle(10);
    EXPECT_TRUE(Card(52)->activeSelf());
    EXPECT_FALSE(Card(51)->activeSelf());
    EXPECT_TRUE(Shown(list + "tap_daily"));
    EXPECT_TRUE(Shown(list + "blank_tapDaily"));
    const std::string name = CardText(52, "t_name");
    const std::string unitName = " - " + json_unit::name(AUnit());
    // The size check demands some text in front of the unit's name; ends_with alone would accept a
    // label that holds nothing but the suffix.
    EXPECT_TRUE(name.size() > unitName.size() && name.ends_with(unitName)) << name;
}

TEST_F(ShopTest, AnOfferOwnedAtItsGradeIsWithdrawnAndALowerGradeKeepsIt) {
    // An offer stays only while the owned copy has a lower grade. Owned 1 against offered 2 is
    // kept; 2 against 2 and 4 against 3 are withdrawn.
    struct Case {
        int unit, ownedGrade, offerGrade;
        bool kept;
    };
    // Unit 0 is a real unit and is withdrawn like every other.
    const Case cases[] = {
        {0, 3, 3, false}, {0, 4, 3, false}, {AUnit(1), 1, 2, true}, {AUnit(2), 2, 2, false}};
    Open("package");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // Without this the units of the earlier cases would still be owned and could decide a
        // later case.
        userData::data_myItems.clear();
        OwnUnit(c.unit, c.ownedGrade);
        Offer(c.offerGrade, c.unit);
        Lobby_shop_tap::Show_tap("package");
        Settle(5);
        EXPECT_EQ(Card(50 + c.offerGrade)->activeSelf(), c.kept);
        // A withdrawn offer is also overwritten in the prefs with -1, so it does not come back
        // with the next drawing of the tab.
        EXPECT_EQ(StoredOffer(c.offerGrade), c.kept ? c.unit : -1);
    }
}

TEST_F(ShopTest, CardsDrawTheirButtonsByPriceType) {
    Open("diamond");
    EXPECT_EQ(CardText(0, "btns/btn_buy/cost/t_value"), "10");
    EXPECT_EQ(CardText(0, "t_amount"), "1000");
    // The second button shows the price of five at once: 5 * 800 = 4000.
    EXPECT_EQ(CardText(6, "btns/btn_buy/cost/t_value"), tool::StrN(800));
    EXPECT_EQ(CardText(6, "btns/btn_buy5/cost/t_value"), tool::StrN(4000));
    EXPECT_TRUE(CardShows(6, "btns/btn_buy5"));
    // Card 1 counts twice the sweep tickets of the stage map.
    EXPECT_NE(CardText(1, "t_desc").find(tool::Set_yellow(tool::StrN(2 * Lobby_map::sweep_max))),
              std::string::npos)
        << CardText(1, "t_desc");
    EXPECT_FALSE(CardShows(0, "btns/btn_buy/cost_origin"));

    Open("box");
    // No stamp: the reward button offers a free opening.
    EXPECT_TRUE(CardShows(61, "btns/btn_ad/free"));
    EXPECT_FALSE(CardShows(61, "btns/btn_ad/time"));
    EXPECT_FALSE(CardShows(61, "btns/btn_ad/ad"));
    EXPECT_EQ(CardText(61, "btns/btn_ad/free/t"), json::strUI(2004));
}

// Regression: the amount and the "##" of a card showed the whole rest of the reward code
// ("1200_5"), not its number.
TEST_F(ShopTest, ACardShowsTheNumberAfterTheFirstUnderscoreOfItsReward) {
    nlohmann::json data = nlohmann::json::parse(qmtest::ReadGameSheet("5630_data.json"));
    // The first underscore ends the type and the second one ends the number, so "gem_1200_5" has
    // to show 1200 and drop the "_5".
    for (auto& row : data["shop"])
        if (row["id"] == "0") row["reward"] = "gem_1200_5";
    qm::json::Sheets sheets = qmtest::GameSheets();
    // The entry at index 1 is the one replaced by the edited data sheet, so this line depends on
    // the order in which GameSheets lists its sheets.
    sheets[1].second = data.dump();
    // The changed row has to be parsed before the tab opens, because the cards draw from the
    // parsed sheets.
    ASSERT_TRUE(qm::json::ParsingSheets(sheets));
    Open("diamond");
    EXPECT_EQ(CardText(0, "t_amount"), "1200");
    EXPECT_EQ(CardText(0, "t_desc"), "Holds " + tool::Set_yellow("1200") + " gems.");
}

TEST_F(ShopTest, ACoolingRewardButtonCountsDownAndTurnsFreeWithoutARedraw) {
    // The integer division drops the milliseconds, and the added second keeps the result from
    // lying before the present: 1234567 becomes 1234000 and then 1235000. The clock therefore
    // starts on a whole second.
    const int64_t now = engine::DeviceClock::UtcNowMs() / 1000 * 1000 + 1000;
    engine::DeviceClock::Set(now);
    // The stamp is 43190 seconds old, and the button must still be cooling at that age.
    TimeManager_stamp::SetDateTimeStamp("shop_61", DateTime{now - 43190 * 1000LL});
    Open("box");
    EXPECT_TRUE(CardShows(61, "btns/btn_ad/time"));
    EXPECT_FALSE(CardShows(61, "btns/btn_ad/free"));
    // The object is kept in a variable so that the end of the test can check the same one for
    // having lost its timer.
    engine::GameObject* time = engine::Find(*Card(61), "btns/btn_ad/time");
    EXPECT_NE(time->GetComponent<Shop_timer>(), nullptr);
    EXPECT_NE(CardText(61, "btns/btn_ad/time/t"), "");
    // A cooling reward button refuses with its toast.
    Item(61).Press_btn("ad").Detach();
    Settle(10);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), json::strUI(4002));

    // Twenty seconds more make the stamp 43210 seconds old, which is past the end of the
    // cool-down.
    engine::DeviceClock::Set(now + 20 * 1000LL);
    // Only frames pass here and no tab is shown again, so the change to "free" has to come from
    // the running timer.
    Settle(60);
    EXPECT_TRUE(CardShows(61, "btns/btn_ad/free"));
    EXPECT_FALSE(CardShows(61, "btns/btn_ad/time"));
    EXPECT_EQ(time->GetComponent<Shop_timer>(), nullptr);
}

TEST_F(ShopTest, ABuyOfFiveCostsFiveTimesThePriceAndGrantsFiveTimes) {
    Have({{"gem", 10000}, {"stone_spirit", 0}});
    Open("diamond");
    // The press opens the confirmation dialog; the payment follows only from the dialog's own
    // button further down.
    Item(6).Press_btn("buy5").Detach();
    Settle(30);
    ASSERT_TRUE(Dialog_buy_shopItem::isShow());
    EXPECT_EQ(TextAt("window/dialog_buy_shopItem/layout/btns/btn_buy/cost/t_value"), tool::StrN(4000));
    EXPECT_EQ(TextAt("window/dialog_buy_shopItem/layout/t_desc"), json::strUI(4034));
    Click("window/dialog_buy_shopItem/layout/btns/btn_buy", 240);
    EXPECT_FALSE(Dialog_buy_shopItem::isShow());
    // 10000 - 5 * 800 leaves 6000, and five grants of 100 make the 500 spirit stones.
    EXPECT_EQ(Backend("gem"), 6000);
    EXPECT_EQ(Backend("stone_spirit"), 500);
}

TEST_F(ShopTest, APriceAboveTheBalanceShowsThePurchaseNoticeAndOpensNoDialog) {
    struct Case {
        int card;
        const char* press;
        int nameText;
        const char* tabAfter;
    };
    // Each price is above the balance set below: five of card 6 cost 4000 gems against 1000, and
    // card 3 costs more than the 20 diamonds. The third value is the text id of the currency that
    // the notice must name.
    const Case cases[] = {{6, "buy5", 301, "diamond"}, {61, "buy5", 301, "box"}, {3, "buy", 300, "diamond"}};
    Have({{"gem", 1000}, {"diamond", 20}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Closes the notice left by the case before, so that each case starts without it.
        Dialog_notice::Hide();
        Open(c.card == 61 ? "box" : "package");
        // The cards 6 and 3 are pressed on the diamond tab, which is entered here from the package
        // tab.
        if (c.card != 61) Open("diamond");
        Item(c.card).Press_btn(c.press).Detach();
        Settle(30);
        EXPECT_FALSE(Dialog_buy_shopItem::isShow());
        EXPECT_EQ(TextAt("dialog_notice/layout/t_title"), "PURCHASE");
        EXPECT_NE(TextAt("dialog_notice/layout/t_desc").find(json::strUI(c.nameText)), std::string::npos);
        // The refusal leaves the player on the tab where the button was pressed.
        EXPECT_EQ(Lobby_shop_tap::focusedTap, c.tabAfter);
        EXPECT_EQ(Backend("gem"), 1000);
        EXPECT_EQ(Backend("diamond"), 20);
    }
}

TEST_F(ShopTest, AFreeProductRestartsItsCoolDownAndRefusesWhileCooling) {
    Open("package");
    Have({{"gem", 0}});
    // Emptied after the balances are set, so that the check on Changes() at the end covers the two
    // presses alone.
    recorder->sent.clear();
    // The first press finds no cool-down and writes the stamp; the second one meets that stamp and
    // gets only the toast.
    Run(Item(5).Press_btn("buy"));
    EXPECT_TRUE(TimeManager_stamp::isKey("shop_5"));
    Run(Item(5).Press_btn("buy"));
    Settle(5);
    EXPECT_EQ(TextAt("toast/layout/btn/t"),
              "After all the remaining time has been consumed, please try again.");
    EXPECT_TRUE(Changes().empty()) << "a free product grants nothing";
}

TEST_F(ShopTest, APaymentTheBackendRefusesGrantsAndCountsNothing) {
    Have({{"gem", 10000}});
    // One short of the step at 50. Had the failed purchase been counted, the counter would have
    // reached the step and added an extra unit, so 49 afterwards rules out both.
    userData::count_openbox_unit(49);
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL");
    // The fault hits the subtraction, which comes before the grant, so neither a unit nor an entry
    // for the reward window may follow.
    backend().FaultNext("Currency.Subtract", "connection reset");
    Run(Lobby_shop_item::Process_buy(61, 1));
    EXPECT_EQ(Backend("gem"), 10000);
    EXPECT_EQ(Pending("unit"), 0u);
    EXPECT_EQ(userData::count_openbox_unit(), 49) << "the pity counter moves only for paid boxes";
    EXPECT_TRUE(Rewards::que_forUI.empty());
}

TEST_F(ShopTest, BoxCountersPassTheirStepOncePerGrant) {
    struct Case {
        int card, counter, stage, count;
        int counterAfter, stageAfter;
        const char* category;
        bool pending;
        int extraGrade;  // -1: no extra item
    };
    // A counter grows by the number of boxes and, on reaching its step, loses the step and adds
    // one item of a fixed grade. For the unit box at stage 0 the step is 50: 47 + 5 = 52 leaves 2,
    // moves to stage 1 and adds a grade 3 unit. At stage 2 it is 300: 299 + 1 leaves 0 and returns
    // to stage 0. The special boxes step at 20, so 19 + 1 leaves 0. The cases 10 to 11 and 5 to 6
    // reach no step.
    const Case cases[] = {
        {61, 47, 0, 5, 2, 1, "unit", true, 3},   {61, 299, 2, 1, 0, 0, "unit", true, 5},
        {61, 10, 0, 1, 11, 0, "unit", true, -1}, {65, 19, 0, 1, 0, 0, "magicstone", false, 4},
        {66, 19, 0, 1, 0, 0, "part", false, 4},  {62, 5, 0, 1, 6, 0, "magicstone", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " at " + std::to_string(c.counter));
        Have({{"gem", 100000}});
        // Both stores are emptied, because the number of items in them is compared with the boxes
        // of this case alone.
        userData::data_myItems.clear();
        userData::data_myItems_temp.clear();
        Rewards::que_forUI.clear();
        // Only the counter of the card under test gets the case's value; the others start at zero.
        userData::count_openbox_unit(c.card == 61 ? c.counter : 0);
        userData::pity_id_openbox_unit(c.stage);
        userData::count_openbox_magicstone(c.card == 62 ? c.counter : 0);
        userData::count_openbox_magicstone_special(c.card == 65 ? c.counter : 0);
        userData::count_openbox_part_special(c.card == 66 ? c.counter : 0);
        Run(Lobby_shop_item::Process_buy(c.card, c.count));
        // Units wait in the pending store, while magic stones and parts go straight to the owned
        // items.
        const userData::ItemStore& store = c.pending ? userData::data_myItems_temp : userData::data_myItems;
        const std::vector<int> grades = Grades(store, c.category);
        // The extra item comes on top of the boxes: five boxes that pass a step give six items.
        EXPECT_EQ(grades.size(), static_cast<size_t>(c.count + (c.extraGrade >= 0 ? 1 : 0)));
        if (c.extraGrade >= 0) {
            // The boxes draw their own grades, so the check asks only that the promised grade is
            // among them.
            EXPECT_NE(std::find(grades.begin(), grades.end(), c.extraGrade), grades.end());
        }
        const int counter = c.card == 61   ? userData::count_openbox_unit()
                            : c.card == 62 ? userData::count_openbox_magicstone()
                            : c.card == 65 ? userData::count_openbox_magicstone_special()
                                           : userData::count_openbox_part_special();
        EXPECT_EQ(counter, c.counterAfter);
        if (c.card == 61) {
            EXPECT_EQ(userData::pity_id_openbox_unit(), c.stageAfter);
        }
    }
    // After the first case's step the unit box counts 148 boxes to the next grade.
    userData::count_openbox_unit(2);
    // At stage 1 the step is 150, which leaves 150 - 2 = 148 boxes, and the grade promised there
    // is 4.
    userData::pity_id_openbox_unit(1);
    Open("box");
    EXPECT_NE(CardText(61, "t_pity").find(tool::Set_yellow("148")), std::string::npos)
        << CardText(61, "t_pity");
    EXPECT_NE(CardText(61, "t_pity").find(tool::GetGradeName(4)), std::string::npos);
}

TEST_F(ShopTest, TheLadderPaysEachStepOnceAndItsPrizeAfterTheThird) {
    Have({{"gem", 0}, {"box_part", 0}, {"box_part_special", 0}});
    Open("package");
    // The id names the product and the step: "shopId4_0" is the first of three. Its reward is paid
    // and its mark is set without pressing the card's button.
    ads::Show_rewarded("shopId4_0");
    Settle(120);
    EXPECT_EQ(Backend("gem"), 100);
    EXPECT_TRUE(userData::IsWatchedAd_shopId4(0));
    EXPECT_TRUE(CardShows(4, "btns/btn_ad_0/check"));
    EXPECT_FALSE(CardShows(4, "btns/btn_ad_0/ad"));
    // The prize button stays hidden until all three steps are marked.
    EXPECT_FALSE(CardShows(4, "btns/btn_reward"));

    // "resource_39" is one of resource 39 (the part box), not 39 of something.
    ads::Show_rewarded("shopId4_1");
    Settle(120);
    EXPECT_EQ(Backend("box_part"), 1);
    // Step 1 is pressed again after it was paid; its mark must stop a second part box.
    Item(4).Press_shopId4_ad(1);
    Settle(120);
    EXPECT_EQ(Backend("box_part"), 1) << "a done step pays nothing";

    ads::Show_rewarded("shopId4_2");
    Settle(120);
    // The third step adds 300 gems to the 100 of the first.
    EXPECT_EQ(Backend("gem"), 400);
    EXPECT_TRUE(CardShows(4, "btns/btn_reward"));
    EXPECT_EQ(CardText(4, "btns/btn_reward/t"), json::strUI(2004));

    Click(kShop + "layout/layout_package/scroll_inventory/viewport/content/4/btns/btn_reward", 240);
    // The prize adds 500 gems to the 400 and brings three special part boxes.
    EXPECT_EQ(Backend("gem"), 900);
    EXPECT_EQ(Backend("box_part_special"), 3);
    EXPECT_TRUE(userData::isRewarded_shopId4());
    Lobby_shop_tap::Show_tap("package");
    Settle(10);
    engine::GameObject* content = Lobby_shop::trContents("package");
    EXPECT_FALSE(Card(4)->activeSelf());
    // The order of the children is the order of the list, so card 5 must now come last, and the
    // claimed card 4 is hidden together with its header.
    EXPECT_EQ(content->Children().back(), Card(5));
    EXPECT_FALSE(Shown(kShop + "layout/layout_package/scroll_inventory/viewport/content/tap_event"));
}

TEST_F(ShopTest, ARewardButtonOpeningPaysPityAndRestartsTheCoolDown) {
    struct Case {
        int card;
        const char* category;
    };
    for (const Case& c : {Case{62, "magicstone"}, Case{64, "part"}}) {
        SCOPED_TRACE(c.card);
        userData::data_myItems.clear();
        // Both counters stand one short of their step at 10, so the single opening brings its
        // counter to 10, sets it back to 0 and adds an item of grade 2.
        userData::count_openbox_magicstone(9);
        userData::count_openbox_part(9);
        Open("box");
        // The id is "shop_" plus the card, the same text under which the cool-down stamp is
        // stored.
        ads::Show_rewarded("shop_" + std::to_string(c.card));
        Settle(180);
        const std::vector<int> grades = Grades(userData::data_myItems, c.category);
        EXPECT_EQ(grades.size(), 2u) << "the row's box and the pity item";
        EXPECT_NE(std::find(grades.begin(), grades.end(), 2), grades.end());
        EXPECT_EQ(c.card == 62 ? userData::count_openbox_magicstone() : userData::count_openbox_part(), 0);
        EXPECT_TRUE(TimeManager_stamp::isKey("shop_" + std::to_string(c.card)));
        EXPECT_TRUE(CardShows(c.card, "btns/btn_ad/time"));
    }
}

TEST_F(ShopTest, TheBoughtEpicOfferArrivesAtItsGradeAndStaysGone) {
    const int unit = AUnit(3);
    Offer(3, unit);
    // Exactly the price of the offer, so a balance of 0 afterwards shows that it was charged once
    // and in full.
    Have({{"gem", 5000}});
    Open("package");
    ASSERT_TRUE(Card(53)->activeSelf());
    Run(Lobby_shop_item::Process_buy(53, 1));
    Settle(10);
    // An ASSERT, because the next line dereferences begin(), which is valid only if the store
    // holds an item.
    ASSERT_EQ(Pending("unit"), 1u);
    const Dict& stats = userData::data_myItems_temp["unit"].begin()->second;
    EXPECT_EQ(stats.at("id").AsInt(), unit);
    EXPECT_EQ(stats.at("grade_id").AsInt(), 3);
    EXPECT_EQ(Backend("gem"), 0);
    // The offer must be gone both from the value in memory and from the prefs; either one left
    // behind could bring the card back.
    EXPECT_EQ(Lobby_shop_tap::selected_unit_epic, -1);
    EXPECT_EQ(StoredOffer(3), -1);
    // The test does not show the tab again, so the purchase itself has to hide the card.
    EXPECT_FALSE(Card(53)->activeSelf());
}

TEST(ShopDiscount, ThePriceAfterTheDiscountIsWholeAndNoPeriodRuns) {
    // The discount takes 30 percent off. EXPECT_EQ compares floats exactly, so a result such as
    // 69.99999 in place of 70 would fail.
    for (auto [price, after] : {std::pair{1000.0f, 700.0f}, std::pair{100.0f, 70.0f}})
        EXPECT_EQ(Lobby_shop_discount::discounted_price(price), after) << price;
    // -1 means that no discount is running.
    EXPECT_EQ(Lobby_shop_discount::getDiscountId(), -1);
}

TEST_F(ShopTest, NoDiscountStampMeansThePeriodIsOver) {
    EXPECT_TRUE(Run(Lobby_shop_discount::isFinish()));
    // Without a stamp the time left is negative and not zero, in line with isFinish.
    EXPECT_LT(Run(Lobby_shop_discount::leftSec()), 0);
}

// Every payout button of the shop ignores a press while its payout runs, also once the waiting
// overlay went down, and a product's mark or cool-down is written before its grant: one
// opening, one step, one prize, one purchase.
TEST_F(ShopTest, ASecondPressWhileAProductPaysPaysNothing) {
    userData::isShow_adStamp(false);
    const std::string content = "canvas/ui_new/" + kShop + "layout/layout_";
    const std::string list = "/scroll_inventory/viewport/content/";
    // A case runs in this order: before() sets the player's state, the tab is opened so that the
    // card draws that state, the button at path is pressed twice, and after() checks that one
    // payout arrived.
    struct Case {
        const char* name;
        const char* tab;
        std::string path;
        std::function<void()> before;
        std::function<void()> after;
    };
    const std::vector<Case> cases = {
        {"a ladder step", "package", content + "package" + list + "4/btns/btn_ad_0", [] {},
         [&] { EXPECT_EQ(Backend("gem"), 100); }},
        {"the ladder prize", "package", content + "package" + list + "4/btns/btn_reward",
         [] {
             // Marks all three steps as watched without paying them, so the prize button is
             // available and the gems checked afterwards are those of the prize alone.
             for (int step = 0; step < 3; ++step) userData::SetWatchedAd_shopId4(step, true);
         },
         [&] {
             EXPECT_EQ(Backend("gem"), 500);
             EXPECT_EQ(Backend("box_part_special"), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Have({{"gem", 0}, {"box_part_special", 0}});
        c.before();
        Open(c.tab);
        PressTwice(c.path);
        c.after();
        // Closes the reward window so that the next case can reach its button.
        Rewards::Press_close();
    }

    // A reward box opening stores its items at once; its cool-down, written first, refuses the
    // next press.
    userData::count_openbox_unit(0);
    userData::data_timeStamps.erase("shop_61");  // its reward button is free
    const size_t pending = Pending("unit");
    Open("box");
    const std::string box = content + "box" + list + "61/btns/btn_ad";
    ASSERT_TRUE(game.Press(box));
    Settle(60);
    // The window of the first opening is closed so that the second press lands on the card and is
    // refused by the cool-down, not by something lying over it.
    Rewards::Press_close();
    ASSERT_TRUE(game.Press(box));
    Settle(60);
    EXPECT_EQ(TextAt("toast/layout/btn/t"), json::strUI(4002));
    EXPECT_EQ(Pending("unit"), pending + 1);
    // The counter is the second witness: a refused press must not count as an opened box.
    EXPECT_EQ(userData::count_openbox_unit(), 1);

    // A purchase: a second confirmed purchase of the card while the first pays is ignored.
    Have({{"gem", 10000}, {"stone_spirit", 0}});
    Open("diamond");
    const std::string buy = content + "diamond" + list + "6/btns/btn_buy";
    const std::string confirm = "canvas/ui_new/window/dialog_buy_shopItem/layout/btns/btn_buy";
    ASSERT_TRUE(game.Press(buy));
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/window/dialog_buy_shopItem", 1));
    // Holds the backend's answers back, so that the first purchase is still being paid when the
    // second one is confirmed. Without it the first could finish early and the second would be a
    // legitimate purchase.
    svc().plugin().delivery().Hold();
    ASSERT_TRUE(game.Press(confirm));
    // Takes the overlay down by hand, so the presses below reach their buttons and the purchase
    // has to refuse the repetition by itself.
    Waiting::Hide();
    ASSERT_TRUE(game.Press(buy));
    ASSERT_TRUE(game.WaitActive("canvas/ui_new/window/dialog_buy_shopItem", 1));
    ASSERT_TRUE(game.Press(confirm));
    // Lets the held answers through; only now can the balances settle.
    svc().plugin().delivery().Release();
    game.WaitReal(3);
    // One purchase costs 800 and gives 100 spirit stones. Two would leave 8400 gems and 200
    // stones.
    EXPECT_EQ(Backend("gem"), 9200) << "paid once";
    EXPECT_EQ(Backend("stone_spirit"), 100);
}

}  // namespace
