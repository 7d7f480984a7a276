/*
 * Shows the player's nickname, level and experience on the lobby display and turns gained
 * experience into levels. The values are read from the player data on each redraw; only the
 * references to the three display objects are kept here. Increase_exp changes the data first, then
 * redraws through SetUI and saves.
 */
#include "lobby/Lobby_account.h"

#include "backend/zavod.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"

namespace qm::Lobby_account {
namespace {

engine::Ref<engine::ui::Text> nickname;
engine::Ref<engine::ui::Text> level;
engine::Ref<engine::ui::Image> bar;
const engine::StartValues startValues{nickname, level, bar};

// Gives null when the parent, the child or the component is missing, so callers need only one
// test.
template <class T>
T* ComponentAt(const engine::GameObject* from, const char* path) {
    engine::GameObject* o = from ? engine::Get(*from, path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void SetUp() {
    // One missing object is enough to look up all three again on the next call.
    if (nickname && level && bar) return;
    engine::GameObject* canvas = v::trCanvas();
    nickname = ComponentAt<engine::ui::Text>(canvas, "ui_new/window/hud/top/btn_account/t_nickname");
    level = ComponentAt<engine::ui::Text>(canvas, "ui_new/window/hud/top/btn_account/t_level");
    bar = ComponentAt<engine::ui::Image>(v::trUI_new(), "window/hud/top/exp/bar");
}

}  // namespace

engine::ui::Text* t_nickname() {
    SetUp();
    return nickname.Get();
}

engine::ui::Text* t_level() {
    SetUp();
    return level.Get();
}

engine::ui::Image* exp_bar() {
    SetUp();
    return bar.Get();
}

// Level id 0 needs 10 experience and level id 3 needs 40. The result follows the stored level, so
// it changes as soon as the level does.
int exp_max() {
    return userData::level_id() * 10 + 10;
}

void SetUI() {
    SetUp();
    if (nickname) nickname->SetText(zavod::nickname());
    if (level) level->SetText("Lv." + tool::StrN(userData::level_id() + 1));
    // The casts keep the fraction; an integer division would give 0 for every bar that is not
    // full.
    if (bar) bar->SetFillAmount(static_cast<float>(userData::exp()) / static_cast<float>(exp_max()));
}

void Increase_exp(int exp) {
    userData::exp(userData::exp() + exp);
    bool levelled = false;
    // Starting at level id 0 with 5 experience, a gain of 30 makes 35: minus 10 leaves 25 at level
    // id 1, minus 20 leaves 5 at level id 2, and 5 is below 30, so the loop ends.
    while (userData::exp() >= exp_max()) {
        // The price must be taken before the level rises, because exp_max would otherwise already
        // give the next level's price.
        userData::exp(userData::exp() - exp_max());
        userData::level_id(userData::level_id() + 1);
        levelled = true;
    }
    // One energy stone per call that gains levels, however many it gains; the level stays
    // whether the backend takes the grant or not.
    if (levelled) Resource::Increase("stone_energy", 1);
    SetUI();
    userData::Save_player_stats();
}

}  // namespace qm::Lobby_account
