/*
 * Runs the three mission chests that the daily and weekly tabs share. A constant table per period
 * holds goals, labels and reward codes, while the counter and the paid flags come from the user
 * data. SetUI draws the bar from both. A press checks the goal and starts Pay, which keeps one
 * payout per chest running and asks the reward hook; Get_reward then grants the codes from the
 * table and redraws the bar.
 */
#include "meta/Quest_mission.h"

#include <array>
#include <vector>

#include "core/Payout.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "economy/Hooks.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/Quest.h"
#include "meta/Quest_tap.h"
#include "playerdata/userData_quests.h"

namespace qm::Quest_mission {
namespace {

// The label is plain display text beside the codes, so the two must be changed together: the
// weekly "3" stands for "resource_39" listed three times.
struct Chest {
    int goal;
    const char* label;
    std::vector<std::string> codes;
};
// The length is the counter value at which the bar is full, and the chests are in the order of
// their button numbers.
struct Period {
    int length;
    std::array<Chest, 3> chests;
};

const Period& PeriodOf(const std::string& period) {
    static const Period kDaily{
        9, {{{3, "200", {"gem_200"}}, {5, "1", {"resource_39"}}, {9, "500", {"gem_500"}}}}};
    static const Period kWeekly{8,
                                {{{3, "600", {"gem_600"}},
                                  {5, "3", {"resource_39", "resource_39", "resource_39"}},
                                  {8, "3000", {"gem_3000"}}}}};
    // Any name but "daily" gets the weekly table, which is why SetUI and Press_missionAd test
    // IsMissionTab first.
    return period == "daily" ? kDaily : kWeekly;
}

bool IsMissionTab(const std::string& tab) {
    return tab == "daily" || tab == "weekly";
}

int Counter(const std::string& period) {
    return period == "daily" ? userData::GetQuest_state_dailyMission()
                             : userData::GetQuest_state_weeklyMission();
}

bool IsPaid(const std::string& period, int id) {
    return period == "daily" ? userData::Is_rewarded_dailyMission(id)
                             : userData::Is_rewarded_weeklyMission(id);
}

engine::GameObject* ChestObject(int id) {
    switch (id) {
        case 0:
            return trBtn_missionAd_0.Get();
        case 1:
            return trBtn_missionAd_1.Get();
        default:
            return trBtn_missionAd_2.Get();
    }
}

void SetActive(engine::GameObject& chest, const char* path, bool active) {
    if (engine::GameObject* o = engine::Get(chest, path)) o->SetActive(active);
}

void SetText(engine::GameObject& chest, const char* path, const std::string& text) {
    if (engine::GameObject* o = engine::Get(chest, path))
        if (auto* t = o->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, text);
}

}  // namespace

int Goal(const std::string& period, int id) {
    // An id outside 0 to 2 throws here; a negative one becomes a huge index and throws as well.
    return PeriodOf(period).chests.at(static_cast<size_t>(id)).goal;
}

int Length(const std::string& period) {
    return PeriodOf(period).length;
}

void Init() {
    if (trProgress && trBtn_missionAd_0 && trBtn_missionAd_1 && trBtn_missionAd_2) return;
    engine::GameObject* panel = Quest::tr();
    engine::GameObject* progress =
        panel ? engine::Get(*panel, "layout/scrollview/mission/progress") : nullptr;
    if (!progress) return;
    trProgress = engine::Ref<engine::GameObject>(progress);
    // Pointers to the shared references, so that the loop can fill them by chest number.
    engine::Ref<engine::GameObject>* chests[] = {&trBtn_missionAd_0, &trBtn_missionAd_1, &trBtn_missionAd_2};
    for (int n = 0; n < 3; ++n) {
        engine::GameObject* chest = engine::Get(*progress, "btn_ad_" + std::to_string(n));
        *chests[n] = engine::Ref<engine::GameObject>(chest);
        engine::GameObject* ad = chest ? engine::Get(*chest, "ad") : nullptr;
        // The number is captured by value, so each button keeps its own chest id after the loop
        // has moved on.
        if (auto* button = ad ? ad->GetComponent<engine::ui::Button>() : nullptr)
            button->onClick().AddListener([n] { Press_missionAd(n); });
    }
}

void SetUI() {
    Init();
    engine::GameObject* panel = Quest::tr();
    engine::GameObject* mission = panel ? engine::Get(*panel, "layout/scrollview/mission") : nullptr;
    if (!mission || !trProgress) return;
    const std::string& period = Quest_tap::focusedTap;
    if (!IsMissionTab(period)) {
        mission->SetActive(false);
        return;
    }
    mission->SetActive(true);
    const Period& p = PeriodOf(period);
    const int counter = Counter(period);
    if (engine::GameObject* bar = engine::Get(*trProgress, "bar")) {
        const auto* rect = bar->GetComponent<engine::ui::RectTransform>();
        const float w = rect ? rect->rect().width : 0.0f;
        const float length = static_cast<float>(p.length);
        // The factors 3 and 5 repeat the first two goals, which are the same in both periods, and
        // have to follow the table if it changes. On a daily bar 450 wide the chests land at 150
        // and 250. The third chest stays where the layout put it.
        if (trBtn_missionAd_0) trBtn_missionAd_0->SetLocalPosition({w * 3 / length, 14, 0});
        if (trBtn_missionAd_1) trBtn_missionAd_1->SetLocalPosition({w * 5 / length, 14, 0});
        if (auto* image = bar->GetComponent<engine::ui::Image>())
            image->SetFillAmount(static_cast<float>(counter) / length);
    }
    for (int n = 0; n < 3; ++n) {
        engine::GameObject* chest = ChestObject(n);
        if (!chest) continue;
        const Chest& c = p.chests[static_cast<size_t>(n)];
        SetText(*chest, "reward/t", c.label);
        const bool paid = IsPaid(period, n);
        // Paid wins over the counter, so exactly one of the three marks below is switched on. With
        // a weekly counter of 4 and nothing paid, the chest with goal 3 is ready, and those with
        // goals 5 and 8 show 4 against their goal.
        const bool below = !paid && counter < c.goal;
        SetActive(*chest, "check", paid);
        SetActive(*chest, "dis", below);
        SetActive(*chest, "ad", !paid && !below);
        if (below) SetText(*chest, "dis/t", tool::Set_red(tool::StrN(counter)) + " / " + tool::StrN(c.goal));
        if (!paid && !below) {
            // A ready chest swaps the button's icon and usual text for the "t_get" label.
            SetActive(*chest, "ad/icon", false);
            SetActive(*chest, "ad/t", false);
            SetActive(*chest, "ad/t_get", true);
        }
    }
}

void Press_missionAd(int id) {
    const std::string period = Quest_tap::focusedTap;
    // The range test also keeps the goal lookup below from throwing.
    if (!IsMissionTab(period) || id < 0 || id > 2) return;
    // The counter is compared with the goal here, before the payout starts; Pay itself looks at
    // the paid flag and not at the goal.
    if (Counter(period) >= Goal(period, id))
        Show_reward(id, period);
    else
        Toast::Show("Not completed yet", "negative");
}

void Show_reward(int id, const std::string& period) {
    Pay(id, period).Detach();
}

// The period is taken by value because the detached task can outlive the string its caller passed
// by reference.
engine::Task<void> Pay(int id, std::string period) {
    const std::string key = "missionAd_" + period + "_" + std::to_string(id);
    // One payout per chest at a time; a chest paid meanwhile stays paid.
    Payout::Running running = Payout::Start(key);
    if (!running || IsPaid(period, id)) co_return;
    engine::Task<bool> paid = economy_hooks::showRewarded(key);
    // `running` lives until the coroutine ends, so it is still held during this wait.
    co_await std::move(paid);
}

engine::Task<bool> Get_reward(std::string type, int mission_id) {
    tool::tshow("MISSION TYPE : " + type + " | MISSION ID ; " + std::to_string(mission_id));
    // Has to come before the table access below, which does not check its index.
    if (mission_id < 0 || mission_id > 2) co_return false;
    const std::string period = type == "daily" ? "daily" : "weekly";
    engine::Task<Rewards::Grant> grant =
        Rewards::Get(Rewards::Make_rewards(PeriodOf(period).chests[static_cast<size_t>(mission_id)].codes));
    const Rewards::Grant granted = co_await std::move(grant);
    SetUI();
    co_return granted.all();
}

}  // namespace qm::Quest_mission
