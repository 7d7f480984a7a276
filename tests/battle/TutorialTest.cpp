// The tutorial: when a topic may start, the step chain from the tutorial sheet, the colour
// tags and pointer flag of a step, the topic stored once, topic 10 after topic 100, and an
// end in the middle that stores nothing.
#include <gtest/gtest.h>

#include <string>

#include "DialogsGame.h"
#include "battle/Battle.h"
#include "battle/FlowWorld.h"
#include "battle/Map.h"
#include "battle/ScreenScroll.h"
#include "battle/Tutorial.h"
#include "core/Timespeed.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "meta/Setting.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

using namespace qm;

namespace {

const std::string kBox = "window/dialog_tutorial/box_bottom/";

class TutorialTopics : public qmtest::DialogsGame {
  protected:
    TutorialTopics() {
        Tutorial::Hide();
        Battle::isFloating = false;
        // The battle display's deck, which the deck steps point at.
        engine::GameObject* bottom = engine::Find(*v::trUI_new(), "window/hud_ingame/bottom");
        if (bottom && !engine::Find(*bottom, "deck/2/icon")) {
            engine::GameObject& deck = bottom->CreateChild("deck");
            for (const char* slot : {"0", "1", "2"}) deck.CreateChild(slot).CreateChild("icon");
        }
    }
    bool BoxShown() { return ActiveUnderUi(kBox.substr(0, kBox.size() - 1)); }
    std::string BoxText() { return TextAt(kBox + "layout/t"); }
    static std::string Coloured(int textId) {
        std::string t = json::strUI(textId);
        for (size_t at; (at = t.find("#<")) != std::string::npos;) t.replace(at, 2, v::str_color16_yellow);
        for (size_t at; (at = t.find("#>")) != std::string::npos;) t.replace(at, 2, "</color>");
        return t;
    }
    // The battle world's ally layer with `count` placed units.
    void Allies(int count) {
        engine::GameObject* ally = engine::Find(*v::trIngame(), "layout/ally");
        ASSERT_NE(ally, nullptr);
        for (auto* c : ally->Children()) engine::Destroy(*c);
        game.WaitFrames(1);
        for (int i = 0; i < count; ++i) ally->CreateChild("unit");
    }
};

TEST_F(TutorialTopics, TopicOneHundredRunsItsChainThenTopicTenFollowsAtOnce) {
    Tutorial::Show(100);
    Tutorial::Show(10);  // the battle start asks for both; 10 is dropped while 100 runs
    ASSERT_TRUE(Tutorial::isProgress);
    EXPECT_EQ(Tutorial::process_id, 100);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText(), Coloured(16100));
    EXPECT_FALSE(ActiveUnderUi(kBox + "tale")) << "step 100 has no pointer";
    struct Step {
        int id, textId;
        bool tale;
    } chain[] = {{30, 16030, true}, {31, 16031, true}};
    for (const Step& s : chain) {
        ASSERT_TRUE(game.Press("canvas/ui_new/" + kBox + "layout"));
        EXPECT_EQ(Tutorial::process_id, s.id);
        EXPECT_EQ(BoxText(), Coloured(s.textId));
        EXPECT_EQ(ActiveUnderUi(kBox + "tale"), s.tale) << s.id;
    }
    EXPECT_FALSE(userData::isTutorial_complete(100));
    Tutorial::Press_next();  // 31 is the last step
    EXPECT_TRUE(userData::isTutorial_complete(100));
    EXPECT_EQ(Tutorial::selected_topic_id, 10) << "topic 10 follows at once";
    EXPECT_EQ(Tutorial::process_id, 10);
    EXPECT_EQ(BoxText(), Coloured(16010));
    Tutorial::Press_next();
    Tutorial::Press_next();
    EXPECT_TRUE(userData::isTutorial_complete(10));
    EXPECT_FALSE(Tutorial::isProgress);
    EXPECT_FALSE(BoxShown());

    // Stored once: asking again shows nothing and lets the next topic through.
    Tutorial::Show(100);
    Tutorial::Show(10);
    EXPECT_FALSE(Tutorial::isProgress);
    Tutorial::Show(40);
    EXPECT_EQ(Tutorial::process_id, 40);
}

TEST_F(TutorialTopics, ARequestThatCannotStartChangesNothing) {
    struct Case {
        const char* name;
        int topic;
        bool floating;
        int exp_point, allies;
        bool tenDone;
        bool starts;
    } cases[] = {
        {"a lifted card", 40, true, 0, 0, false, false},
        {"topic 10 before topic 100", 10, false, 0, 0, false, false},
        {"topic 20 before topic 10", 20, false, 2, 1, false, false},
        {"topic 20 with one point", 20, false, 1, 1, true, false},
        {"topic 20 without a unit", 20, false, 2, 0, true, false},
        {"topic 20", 20, false, 2, 1, true, true},
        {"topic 110", 110, false, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle::isFloating = c.floating;
        Battle::exp_point = c.exp_point;
        Allies(c.allies);
        if (c.tenDone) {
            userData::Set_complete_tutorial(100);
            userData::Set_complete_tutorial(10);
        }
        Tutorial::selected_topic_id = -1;
        Tutorial::Show(c.topic);
        EXPECT_EQ(Tutorial::isProgress, c.starts);
        EXPECT_EQ(BoxShown(), c.starts);
        EXPECT_FALSE(userData::isTutorial_complete(c.topic));
        Battle::isFloating = false;
        Tutorial::Hide();
    }
    // One topic at a time: a request while one runs is dropped, not queued.
    Tutorial::Show(40);
    Tutorial::Show(110);
    EXPECT_EQ(Tutorial::selected_topic_id, 40);
    Tutorial::Press_next();
    Tutorial::Press_next();
    EXPECT_FALSE(Tutorial::isProgress) << "nothing queued behind topic 40";
}

TEST_F(TutorialTopics, AnEndInTheMiddleStoresNothingAndStartsNoFollowingTopic) {
    Tutorial::Show(100);
    Tutorial::Press_next();
    ASSERT_EQ(Tutorial::process_id, 30);
    Tutorial::Hide();  // the battle ended
    EXPECT_FALSE(Tutorial::isProgress);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(userData::isTutorial_complete(100));
    Tutorial::Press_next();  // a stale confirmation does nothing
    EXPECT_FALSE(Tutorial::isProgress);
    EXPECT_FALSE(userData::isTutorial_complete(100));
    // The next battle asks again and the topic runs from its start.
    Tutorial::Show(100);
    EXPECT_EQ(Tutorial::process_id, 100);
}

TEST_F(TutorialTopics, InABattleAStepSlowsTheGameAndTheEndRestoresItsSpeed) {
    engine::GameObject* host = v::trSystem();
    if (!host->GetComponent<Timespeed>()) host->AddComponent<Timespeed>();
    game.WaitFrames(2);
    host->GetComponent<Timespeed>()->Set_speed("speed2x");
    game.WaitReal(0.5);
    states::isIngamePlay = true;
    // The settings window open in a battle holds every topic back.
    Setting::tr()->SetActive(true);
    Tutorial::Show(40);
    EXPECT_FALSE(Tutorial::isProgress);
    Setting::tr()->SetActive(false);

    Tutorial::Show(40);
    ASSERT_TRUE(Tutorial::isProgress);
    game.WaitFrames(2);
    EXPECT_NEAR(engine::Time::timeScale(), 0.1, 1e-6) << "the slow preset while the box shows";
    Tutorial::Press_next();  // to 41
    game.WaitFrames(2);
    EXPECT_NEAR(engine::Time::timeScale(), 0.1, 1e-6);
    Tutorial::Press_next();  // the end
    game.WaitReal(0.5);      // the speed comes back over 0.3 s
    EXPECT_NEAR(engine::Time::timeScale(), 2, 1e-6) << "the speed chosen before the box";
    EXPECT_TRUE(userData::isTutorial_complete(40));
    states::isIngamePlay = false;
}

}  // namespace

namespace {

// A battle on a real map, for the steps that glide the camera first.
class TutorialGlides : public qmtest::FlowWorld {
  protected:
    TutorialGlides() {
        Begin("general", 0);
        scroll = OnHost<ScreenScroll>();
        qm::userData::completed_tutorial_topics.clear();
        Tutorial::Hide();
    }
    // The glide target the camera takes for an aim at (x, y) from where it stands now.
    engine::Vec2 TargetFor(engine::Vec3 aim) {
        const engine::Vec2 taken = scroll->pos_focusTarget;
        scroll->FocusTo(aim.x, aim.y);
        const engine::Vec2 expected = scroll->pos_focusTarget;
        scroll->pos_focusTarget = taken;
        return expected;
    }
    // Confirms the shown step and lets the next step's glide arrive.
    void Next() {
        Tutorial::Press_next();
        ASSERT_TRUE(game.Runtime().RunUntil([&] { return !scroll->isFocusing; }, 5));
        game.WaitFrames(1);
    }
    ScreenScroll* scroll = nullptr;
};

// Regression: steps 30, 31, 40 and 41 glided to the map origin (until a base step had run)
// instead of the previous step's target.
TEST_F(TutorialGlides, TheBaseAndShotStepsGlideToThePreviousStepsTarget) {
    ASSERT_NE(scroll, nullptr);
    Tutorial::Show(100);
    ASSERT_EQ(Tutorial::process_id, 100);
    const engine::Vec3 defaultPoint = Tutorial::pos_target;  // the box's default point
    const engine::Vec3 underDefault = tool::Pos_screenToWorld(defaultPoint);
    Tutorial::Press_next();
    ASSERT_EQ(Tutorial::process_id, 30);
    EXPECT_EQ(scroll->pos_focusTarget, TargetFor(underDefault))
        << "step 30: the map point under step 100's box";
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return !scroll->isFocusing; }, 5));
    game.WaitFrames(1);
    const engine::Vec2 base = Map::pos_base();
    EXPECT_EQ(Tutorial::pos_target, (engine::Vec3{base.x, base.y, 0})) << "step 30 points at the base";

    Tutorial::Press_next();
    ASSERT_EQ(Tutorial::process_id, 31);
    EXPECT_EQ(scroll->pos_focusTarget, TargetFor({base.x, base.y, 0})) << "step 31: the base";
    ASSERT_TRUE(game.Runtime().RunUntil([&] { return !scroll->isFocusing; }, 5));
    game.WaitFrames(1);
    Tutorial::Press_next();  // topic 100 ends, topic 10 follows
    while (Tutorial::isProgress) Tutorial::Press_next();

    Tutorial::Show(40);
    ASSERT_EQ(Tutorial::process_id, 40);
    const engine::Vec3 last = Tutorial::pos_target;  // step 11's deck card
    EXPECT_EQ(scroll->pos_focusTarget, TargetFor(tool::Pos_screenToWorld(last)));
}

}  // namespace
