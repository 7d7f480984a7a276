/*
 * Runs four countdown labels against a pinned clock and checks that each shows the time left,
 * hands control back to its owner once at zero and removes itself. The parameterised tests take
 * one Member row per label: its attach function builds the objects, the entry in
 * userData::data_timeStamps decides how much time is left, and handedBack reads what the owner
 * noticed. A stamp has to be stored before attaching, since a label without one counts as over at
 * once. Two further tests cover the checking loop itself, when it is initialised twice and when a
 * check fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GameSheets.h"

#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "playerdata/LeftTimer.h"
#include "playerdata/Shop_timer.h"
#include "playerdata/timer_leftTime_chargeDeathStone.h"
#include "playerdata/timer_leftTime_chargeSweep.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const DateTime kNow = DateTime::FromParts(2026, 4, 8, 12, 0, 0);

// A product card that counts how often its countdown handed back.
struct Card : engine::Component, Lobby_shop_item_timed {
    // Has to agree with the Shop_timer row of Members, which uses the key shop_61 and the same 600
    // seconds.
    int shopId() const override { return 61; }
    int cooltime() const override { return 600; }
    // Each call appends its kind and a semicolon, so one call reads "ad;" and a repeated call
    // stays visible in the text.
    void Show_btnTypes(const std::string& kind) override { shown += kind + ";"; }
    std::string shown;
};

struct Labels {
    qmtest::TestGame game;
    // Declared after game, because the path can be found only once the game has built its scene.
    engine::GameObject& ui = *engine::FindPath("canvas/ui_new");
    Labels() {
        EXPECT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        qm::time::url = "";
        states::time = &engine::FindPath("_system")->AddComponent<qm::time>();
        engine::DeviceClock::Set(kNow.ms);
    }
    // The destructor body runs before game is destroyed, so the shared pointer is cleared while
    // the component still exists.
    ~Labels() { states::time = nullptr; }
    // An object with a label child "t".
    engine::GameObject& WithLabel(engine::GameObject& parent, const std::string& name) {
        auto& o = parent.CreateChild(name);
        o.CreateChild("t").AddComponent<engine::ui::Text>();
        return o;
    }
};

engine::ui::Text& LabelOf(engine::GameObject& o) {
    return *engine::Find(o, "t")->GetComponent<engine::ui::Text>();
}

// One member of the stamp countdown labels, attached the way its owner attaches it.
struct Member {
    const char* name;
    const char* key;
    // Cool-down in seconds. The tests compute the stamp from it, so it has to equal the one the
    // label works with.
    int cool;
    // Attaches the label under the interface root; answers the object holding it.
    std::function<engine::GameObject&(Labels&)> attach;
    // How often the owner was handed back control so far.
    std::function<int(Labels&)> handedBack;
    // The label text for a time text.
    std::function<std::string(const std::string&)> text;
};

void PrintTo(const Member& m, std::ostream* os) {
    *os << m.name;
}

int deathStoneRedraws = 0, sweepRedraws = 0;

// The expected texts are functions because json::strUI needs the parsed sheets, which are there
// only after a test has built Labels.
std::vector<Member> Members() {
    auto plain = [](const std::string& t) { return t; };
    return {
        {"LeftTimer", "challenge_chip", 3600,
         [](Labels& l) -> engine::GameObject& {
             // LeftTimer hands back by switching this object off, which is why the row reads
             // activeSelf of thumb/lock.
             auto& lock = l.WithLabel(l.ui.CreateChild("thumb"), "lock");
             lock.AddComponent<LeftTimer>().Init(LabelOf(lock), "challenge_chip", 3600);
             return lock;
         },
         [](Labels& l) { return engine::Find(l.ui, "thumb/lock")->activeSelf() ? 0 : 1; },
         [](const std::string& t) { return json::strUI(7002) + " : " + tool::Set_yellow(t); }},
        {"Shop_timer", "shop_61", 600,
         [](Labels& l) -> engine::GameObject& {
             auto& card = l.ui.CreateChild("card");
             card.AddComponent<Card>();
             // The label hangs two levels below the card, so Shop_timer has to find its owner
             // further up the tree.
             auto& time = l.WithLabel(card.CreateChild("btns").CreateChild("btn_ad"), "time");
             time.AddComponent<Shop_timer>();
             return time;
         },
         [](Labels& l) {
             const std::string& s = engine::Find(l.ui, "card")->GetComponent<Card>()->shown;
             // A second call or another kind answers 99, which fails both the expected 0 and the
             // expected 1.
             return s.empty() ? 0 : (s == "ad;" ? 1 : 99);
         },
         plain},
        {"chargeDeathStone", "AD_CHARGE_STONEDEATH", 1800,
         [](Labels& l) -> engine::GameObject& {
             auto& btn = l.WithLabel(l.ui, "btn_ad");
             btn.AddComponent<timer_leftTime_chargeDeathStone>();
             return btn;
         },
         [](Labels&) { return deathStoneRedraws; }, plain},
        {"chargeSweep", "AD_CHARGE_SWEEP", 1800,
         [](Labels& l) -> engine::GameObject& {
             auto& btn = l.WithLabel(l.ui, "btn_ad");
             btn.AddComponent<timer_leftTime_chargeSweep>();
             return btn;
         },
         [](Labels&) { return sweepRedraws; }, plain},
    };
}

bool HasCountdown(engine::GameObject& o) {
    return o.GetComponent<StampCountdown>() != nullptr;
}

class StampLabels : public ::testing::TestWithParam<Member> {
  protected:
    void SetUp() override {
        deathStoneRedraws = sweepRedraws = 0;
        timer_leftTime_chargeDeathStone::SetUI_btnAd = [] { ++deathStoneRedraws; };
        timer_leftTime_chargeSweep::SetUI_btns = [] { ++sweepRedraws; };
    }
    void TearDown() override {
        timer_leftTime_chargeDeathStone::SetUI_btnAd = nullptr;
        timer_leftTime_chargeSweep::SetUI_btns = nullptr;
    }
};

TEST_P(StampLabels, ShowTheTimeLeftThenHandBackOnceAtZeroAndRemoveThemselves) {
    const Member& m = GetParam();
    Labels l;
    // Two seconds of the cool-down are left.
    userData::data_timeStamps[m.key] = kNow.AddSeconds(-(m.cool - 2)).ToString14();
    // For the 3600 s label the stamp lies 3598 s before kNow, so 2 s remain as it starts.
    engine::GameObject& host = m.attach(l);
    l.game.WaitReal(0.5);
    // About 1.5 s remain after half a second; the test accepts the whole second on either side.
    const std::string shown = LabelOf(host).text();
    EXPECT_TRUE(shown == m.text(tool::TimeString(2, "SEC")) || shown == m.text(tool::TimeString(1, "SEC")))
        << shown;
    EXPECT_EQ(m.handedBack(l), 0);
    EXPECT_TRUE(HasCountdown(host));

    // With this wait 2.5 s have passed, beyond the 2 s that were left.
    l.game.WaitReal(2.0);
    EXPECT_EQ(m.handedBack(l), 1);
    EXPECT_FALSE(HasCountdown(host)) << "removed itself";
    l.game.WaitReal(1.0);
    EXPECT_EQ(m.handedBack(l), 1) << "once";
}

TEST_P(StampLabels, ACoolDownAlreadyOverHandsBackAtOnceWithoutWritingTheLabel) {
    const Member& m = GetParam();
    Labels l;
    userData::data_timeStamps.erase(m.key);  // missing: over for every cool-down up to 100 hours
    engine::GameObject& host = m.attach(l);
    // Three frames are much shorter than the 200 ms between checks, so the first check must not
    // wait for an interval.
    l.game.WaitFrames(3);
    EXPECT_EQ(m.handedBack(l), 1);
    EXPECT_FALSE(HasCountdown(host));
    EXPECT_EQ(LabelOf(host).text(), "");
}

INSTANTIATE_TEST_SUITE_P(Members, StampLabels, ::testing::ValuesIn(Members()),
                         [](const ::testing::TestParamInfo<Member>& tpi) {
                             return std::string(tpi.param.name);
                         });

TEST(StampLabelLoop, ReinitialisingSwitchesAtTheNextCheckWithoutASecondLoop) {
    Labels l;
    // A held web time, so that a check writes one debug line only and the ring shows them all.
    states::time->checkedTime = kNow;
    states::isPlay = true;
    userData::data_timeStamps["challenge_chip"] = kNow.ToString14();
    userData::data_timeStamps["challenge_part"] = kNow.ToString14();
    auto& lock = l.WithLabel(l.ui, "lock");
    auto& timer = lock.AddComponent<LeftTimer>();
    timer.Init(LabelOf(lock), "challenge_chip", 3600);
    l.game.WaitReal(0.5);
    // The loop of the first Init is still running and has to pick up the new key and cool-down by
    // itself.
    timer.Init(LabelOf(lock), "challenge_part", 10800);
    l.game.WaitReal(1.0);
    // Some 1.5 s after the stamp about 10798.5 s remain, and the started second counts as gone,
    // which gives 10798.
    EXPECT_EQ(LabelOf(lock).text(),
              json::strUI(7002) + " : " + tool::Set_yellow(tool::TimeString(10800 - 2, "SEC")));
    // One second at 200 ms a check gives about 5 lines for the new key; two loops would give about
    // 10, above the upper bound.
    int checks = 0;
    for (const auto& line : tool::messages())
        checks += line.find("CHECK : challenge_part | COOLTIME : 10800") != std::string::npos;
    EXPECT_GE(checks, 4);
    EXPECT_LE(checks, 6) << "one check every 200 ms: a second loop would double them";
}

TEST(StampLabelLoop, AFailedCheckIsLoggedAndTheLoopGoesOn) {
    Labels l;
    l.game.ExpectError("Rank_leftTime. StartCheck. Error: the advert countdown is not on a product card");
    auto& time = l.WithLabel(l.ui, "time");  // no product card above it
    auto& label = time.AddComponent<Shop_timer>();
    l.game.WaitReal(1.0);
    // The loop outlives the failed check, and that check is not left marked as still under way,
    // which the next one depends on.
    EXPECT_TRUE(label.isRunning);
    EXPECT_FALSE(label.isChecking);
    engine::Destroy(label);
    l.game.WaitFrames(1);
    EXPECT_FALSE(HasCountdown(time));
}

}  // namespace
