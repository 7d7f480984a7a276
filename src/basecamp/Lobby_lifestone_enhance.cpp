/*
 * Draws the research rows, sells their levels and hands those levels to callers as numbers. The
 * levels live in userData::data_enhance under a string key, while rows, buttons and sheet lookups
 * use a numeric id that json_enhance::key turns into that key. A press checks lock, maximum and
 * balance, pays, and only then raises the level, starts a save and redraws. The redraw also starts
 * a new balance read, so the amount shown follows the purchase.
 */
#include "basecamp/Lobby_lifestone_enhance.h"

#include <string>

#include "basecamp/Lobby_lifestone.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "economy/Resource.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_enhance.h"

namespace qm::Lobby_lifestone_enhance {
namespace {

using namespace ui_path;

bool HasRow(int id) {
    return json_enhance::data.contains(id);
}

// A research that was never bought has no entry and counts as level 0; find is used so that
// reading does not insert one.
int Level(const std::string& key) {
    auto it = userData::data_enhance.find(key);
    return it == userData::data_enhance.end() ? 0 : it->second;
}

float LevelOf(const char* key) {
    return static_cast<float>(Level(key));
}

// The shown account level is below the research's unlock level.
bool isLocked(int id) {
    // The + 1 turns the stored level into the shown one: with a limit of 5, a level_id of 3 is
    // shown as 4 and stays locked, while 4 is shown as 5 and opens the research.
    return userData::level_id() + 1 < json_enhance::level_limit(id);
}
bool isMax(int id) {
    return Level(json_enhance::key(id)) >= json_enhance::max(id);
}

// Set up on first use (and again after a scene rebuild): every row named by a research id is
// wired to its purchase, every other numbered row hidden; the caption "desc" is left alone.
engine::GameObject* Content() {
    static engine::Ref<engine::GameObject> content;
    static const engine::StartValues localStartValues{content};
    if (content) return content.Get();
    engine::GameObject* tab = Lobby_lifestone::trLayout_enhance();
    content = At(tab, "scrollview/viewport/content");
    if (!content) return nullptr;
    for (engine::GameObject* row : content->Children()) {
        if (row->name() == "desc") continue;
        const int id = tool::ToInt(row->name());
        if (!HasRow(id)) {
            row->SetActive(false);
            continue;
        }
        engine::GameObject* button = At(row, "research/btns/btn_research");
        if (auto* b = button ? button->GetComponent<engine::ui::Button>() : nullptr)
            b->onClick().AddListener([id] { Press_research(id).Detach(); });
    }
    return content.Get();
}

}  // namespace

engine::GameObject* trContent() {
    return Content();
}

void SetUI_items() {
    if (engine::GameObject* content = Content())
        for (engine::GameObject* row : content->Children()) {
            if (row->name() == "desc") continue;
            const int id = tool::ToInt(row->name());
            if (HasRow(id))
                SetUI_item(*row, id);
            else
                row->SetActive(false);
        }
    Lobby_lifestone::SetUI_resources().Detach();
}

void SetUI_item(engine::GameObject& row, int id) {
    const int unlock = json_enhance::level_limit(id);
    // The lock lies over the row; its purchase button is not offered beneath it.
    const bool locked = isLocked(id);
    SetShown(&row, "research/btns/btn_research", !locked);
    // A locked row returns early with its research texts untouched; they are written by the first
    // redraw after it unlocks.
    if (locked) {
        SetShown(&row, "lock", true);
        SetText(&row, "lock/t_desc", Replace(json::strUI(7066), "##", tool::Set_yellow(tool::StrN(unlock))));
        return;
    }
    SetShown(&row, "lock", false);
    const int level = Level(json_enhance::key(id));
    SetText(&row, "research/t_name", json_enhance::name(id));
    SetText(&row, "research/t_desc", json_enhance::desc(id));
    SetText(&row, "research/icon/t_name", level < json_enhance::max(id) ? "+" + tool::StrN(level) : "MAX");
    SetText(&row, "research/btns/btn_research/cost/t_value", tool::StrN(price(id)));
}

int price(int id) {
    return Level(json_enhance::key(id)) + 1;
}

engine::Task<void> Press_research(int id) {
    // The drawing hides the button of a locked row but not of a maxed one, so the maximum is
    // enforced here.
    if (!HasRow(id) || isLocked(id) || isMax(id)) co_return;
    const int cost = price(id);
    const std::optional<int> balance = co_await Resource::getValue("stone_energy");
    if (!balance) co_return;  // the read logged why; nothing is bought blind
    // At level 2 the cost is 3: a balance of 3 is enough, a balance of 2 ends with the toast.
    if (*balance < cost) {
        Toast::Show("Not enough Energy Stone", "negative");
        co_return;
    }
    // The level rises only when the backend took the stones.
    if (!(co_await Resource::Decrease("stone_energy", cost)).all()) co_return;
    // On a first purchase Level gives 0 and the index operator creates the entry, which then holds
    // 1.
    userData::data_enhance[json_enhance::key(id)] = Level(json_enhance::key(id)) + 1;
    userData::Save_enhance().Detach();
    SetUI_items();
}

// This and the five getters below return the bare level as a float, 0 when none was bought; what a
// level is worth is left to the caller.
float hp() {
    return LevelOf("hp");
}
float atk() {
    return LevelOf("atk");
}
float critical_rate() {
    return LevelOf("critical_rate");
}
float produce_life() {
    return LevelOf("produce_life");
}
float reduce_enemy_hp() {
    return LevelOf("enemy_hp_reduce");
}
float reduce_enemy_speed() {
    return LevelOf("enemy_speed_reduce");
}

}  // namespace qm::Lobby_lifestone_enhance
