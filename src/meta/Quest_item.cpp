/*
 * Turns one quest's sheet row and saved state into a list row. Init finds the row's parts by
 * layout path and ends in RefreshUI, which can run again whenever the state changes; parts that
 * were not found are skipped. The state drives the drawing: a negative value means claimed, and
 * from 0 upward it is progress toward the goal. A press on the reward button passes the id to
 * Quest::Process_reward; the row itself writes the state only to restart a claimed repeat quest.
 */
#include "meta/Quest_item.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Quest.h"
#include "playerdata/userData_quests.h"
#include "sheets/json.h"
#include "sheets/json_quest.h"
#include "sheets/json_resource.h"

namespace qm {
namespace {

// Every occurrence of `from` in `text` becomes `to`.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, since an empty part matches at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The text id behind "{name}" of the few quests whose names use it; -1 for the others.
int NameTextId(int quest_id) {
    switch (quest_id) {
        case 3:
        case 16:
            return 24;
        case 14:
        case 15:
            return 7021;
        case 17:
        case 18:
            return 7080;
        default:
            return -1;
    }
}

// RefreshUI leaves the claimed state of these quests alone, even when the sheet marks them as
// repeat.
bool IsRun(int quest_id) {
    const auto& run = json_quest::ids_run;
    return std::find(run.begin(), run.end(), quest_id) != run.end();
}

}  // namespace

std::string Quest_item::Name(int quest_id) {
    std::string text = json_quest::name(quest_id);
    const std::string goal = tool::Set_yellow(tool::StrN(json_quest::progress_max(quest_id)));
    bool counted = false;
    // The first placeholder found gets the goal and ends the search, so a name is expected to use
    // one kind of count.
    for (std::string_view placeholder :
         {"{count_enemy}", "{count_day}", "{count_adwatch}", "{count_upgrade}", "{count_clear}"})
        if (Contains(text, placeholder)) {
            ReplaceAll(text, placeholder, goal);
            counted = true;
            break;
        }
    if (!counted)
        ReplaceAll(text, "{stage}", tool::Set_yellow(tool::StrN(json_quest::target_value(quest_id))));
    // A quest listed in NameTextId also gets "{count}" filled here; for other quests both
    // placeholders stay as written.
    if (const int nameId = NameTextId(quest_id); nameId >= 0) {
        ReplaceAll(text, "{name}", json::strUI(nameId));
        ReplaceAll(text, "{count}", goal);
    }
    const std::string progressType = json_quest::progress_type(quest_id);
    if (Contains(text, "{type_map}")) {
        int mapId = -1;
        if (Contains(progressType, "general"))
            mapId = 9001;
        else if (Contains(progressType, "tiny"))
            mapId = 9002;
        else if (Contains(progressType, "boss"))
            mapId = 9006;
        if (mapId >= 0) ReplaceAll(text, "{type_map}", tool::Set_yellow(json::strUI(mapId)));
    } else if (Contains(text, "{type_upgrade}")) {
        // The order of the tests matters because "upgrade" contains "grade": a type such as
        // "upgrade_level" matches both words and must give 201, not 202. With neither word the
        // placeholder stays in the text.
        int upgradeId = -1;
        if (Contains(progressType, "level"))
            upgradeId = 201;
        else if (Contains(progressType, "grade"))
            upgradeId = 202;
        if (upgradeId >= 0) ReplaceAll(text, "{type_upgrade}", tool::Set_yellow(json::strUI(upgradeId)));
    }
    return text;
}

void Quest_item::Init(int quest_id) {
    id = quest_id;
    sId = std::to_string(quest_id);
    engine::GameObject& row = gameObject();
    if (engine::GameObject* content = Quest::trContent()) tool::InitObjInParent(row, *content);
    img_icon = Part<engine::ui::Image>(row, "layout/icon/sprite");
    obj_btnReward = engine::Ref<engine::GameObject>(engine::Get(row, "layout/icon/btn_reward"));
    obj_completed = engine::Ref<engine::GameObject>(engine::Get(row, "layout/icon/btn_complete"));
    t_name = Part<engine::ui::Text>(row, "layout/t_name");
    t_progress = Part<engine::ui::Text>(row, "layout/t_progress");
    t_reward = Part<engine::ui::Text>(row, "layout/t_reward");
    img_bar = Part<engine::ui::Image>(row, "layout/progress/bar");
    if (obj_btnReward)
        if (auto* button = obj_btnReward->GetComponent<engine::ui::Button>()) {
            // The listener keeps a Ref instead of a plain pointer, so a press that arrives after
            // the row is gone does nothing.
            engine::Ref<Quest_item> self(*this);
            button->onClick().AddListener([self] {
                if (self) self->Press_reward();
            });
        }
    RefreshUI();
}

int Quest_item::state() const {
    return userData::GetQuest_state(id);
}

int Quest_item::maxCount() const {
    return json_quest::progress_max(id);
}

bool Quest_item::isReward() const {
    const int s = state();
    // The first test keeps a quest without progress out even if its goal is 0. State 3 of 3 is a
    // reward, 0 of 0 is not, and neither is a claimed quest's negative state.
    return s > 0 && s >= maxCount();
}

void Quest_item::RefreshUI() {
    const int goal = maxCount();
    const bool repeat = json_quest::isRepeat(id);
    const bool run = IsRun(id);
    if (img_icon) img_icon->SetSprite("new/icon/quest/" + sId);
    if (t_name) tool::SetLabel(*t_name, Name(id));

    const int rewardId = json_quest::reward_id(id);
    const int amount = json_quest::reward_amount(id);
    const bool resource = json_quest::reward_type(id) == "resource";
    if (t_reward && resource)
        tool::SetLabel(*t_reward, json_resource::name(rewardId) + " x" + tool::StrN(amount));

    // A claimed repeat quest counts again from 0.
    if (repeat && !run && state() < 0) userData::SetQuest_state(id, 0);
    // Read after the possible restart above, so that everything below draws the new 0 and not the
    // old negative value.
    const int s = state();
    if (t_progress)
        tool::SetLabel(*t_progress, s < 0 ? json::strUI(298) : tool::StrN(s) + " / " + tool::StrN(goal));
    // The goal test avoids a division by zero; 2 of 5 fills 0.4 of the bar.
    if (img_bar)
        img_bar->SetFillAmount(s < 0 || goal <= 0 ? 0.0f : static_cast<float>(s) / static_cast<float>(goal));

    // A run quest or one that does not repeat stays claimed. With a goal of 5, state -1 shows its
    // done mark, 3 shows neither mark nor button, and 5 shows the button.
    const bool claimed = s < 0 && (run || !repeat);
    const bool finished = !claimed && s >= goal;
    if (obj_completed) obj_completed->SetActive(claimed);
    if (obj_btnReward) {
        obj_btnReward->SetActive(finished);
        if (finished && resource) {
            const std::string key = json_resource::key(rewardId);
            // The small icon is preferred where the catalogue has one, otherwise the normal icon
            // of the same key is used.
            const std::string small = "new/icon/resource/" + key + "_small";
            if (engine::GameObject* icon = engine::Find(*obj_btnReward, "icon"))
                if (auto* image = icon->GetComponent<engine::ui::Image>())
                    image->SetSprite(engine::render::Sprites::Exists(small) ? small
                                                                            : "new/icon/resource/" + key);
            if (engine::GameObject* t = engine::Find(*obj_btnReward, "t"))
                if (auto* label = t->GetComponent<engine::ui::Text>())
                    tool::SetLabel(*label, tool::StrN(amount));
        }
    }
}

void Quest_item::Press_reward() {
    Quest::Process_reward(id).Detach();
}

}  // namespace qm
