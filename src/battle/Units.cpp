/*
 * Keeps the registry of placed units and the list of selected ids, and turns the first placement
 * into the start of the battle. Ids link the two: selection and move orders look the unit up by id
 * and skip one that is gone. Init and End both empty the registry, and End also stops the battle
 * clock and the pending wave start.
 */
#include "battle/Units.h"

#include <algorithm>
#include <string>

#include "battle/Battle.h"
#include "battle/Enemies.h"
#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Map.h"
#include "battle/Tutorial.h"
#include "battle/Unit.h"
#include "core/Timeback.h"
#include "core/TimerBattle.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData_ingame.h"

namespace qm::Units {

namespace {

// The first placement's delayed start of the waves, until it fires or the battle ends.
engine::Ref<Timeback> waveStart;
const engine::StartValues startValues{waveStart};

Unit* UnitOf(int uId) {
    auto it = data.find(uId);
    return it == data.end() ? nullptr : it->second.Get();
}

bool IsSelected(int uId) {
    return std::find(selected.begin(), selected.end(), uId) != selected.end();
}

// Goes through the whole registry, not the selected ids, so a marker left on for another reason is
// switched off too.
void Unselect(bool lifetowerToo) {
    for (auto& [id, ref] : data)
        if (Unit* unit = ref.Get()) unit->Show_selector(false);
    if (lifetowerToo)
        if (engine::GameObject* obj = Map::objLifetower.Get())
            if (auto* lifetower = obj->GetComponent<Lifetower>()) lifetower->Set_unselect();
    selected.clear();
}

}  // namespace

bool isSelectedUnit() {
    return !selected.empty();
}

void Init() {
    Clear_data();
}

void End() {
    Clear_data();
    if (TimerBattle* timer = Battle::timer_battle.Get()) engine::Destroy(*timer);
    Battle::timer_battle = nullptr;
    // A battle that ends within the 2 s must not start the waves of the next one.
    if (Timeback* pending = waveStart.Get()) {
        pending->isTimer = false;  // disarmed now; removed at the end of the frame
        engine::Destroy(*pending);
    }
    waveStart = nullptr;
}

void Clear_data() {
    for (auto& [id, ref] : data) {
        if (Unit* unit = ref.Get()) engine::Destroy(unit->gameObject());
        // The ids are given back here because clearing the map does not release them.
        UniqueIds::Remove_id(id);
    }
    data.clear();
    selected.clear();
}

void Add_unit(int unique_id, Unit& unit) {
    // An id that is already registered keeps its first unit.
    if (!data.contains(unique_id)) data.emplace(unique_id, engine::Ref<Unit>(unit));
    // The flag is set as soon as the start is scheduled, so units placed during the 2 s do not
    // schedule another.
    if (Battle::isStartedWave) return;
    waveStart = tool::Timeback(2, true, Start_wave);
    Battle::isStartedWave = true;
    if (data.size() != 1) return;
    if (TimerBattle* old = Battle::timer_battle.Get()) engine::Destroy(*old);
    Battle::timer_battle = nullptr;
    if (engine::GameObject* host = v::trSystem()) {
        auto& timer = host->AddComponent<TimerBattle>();
        Battle::timer_battle = &timer;
        timer.Begin();
    }
}

void Remove_unit(int unique_id) {
    selected.erase(std::remove(selected.begin(), selected.end(), unique_id), selected.end());
    data.erase(unique_id);
    // Runs after the unit has left both lists, so a lookup made while the enemies choose again no
    // longer finds it.
    if (Enemies* enemies = Enemies::Get()) enemies->Set_targetBaseAll();
    UniqueIds::Remove_id(unique_id);
}

void Start_wave() {
    // The enemies are looked up when the delay has run out, and if there are none by then nothing
    // happens.
    if (Enemies* enemies = Enemies::Get()) enemies->Start_wave();
}

// Toggles a unit. In single mode with 3 selected, choosing 5 clears the list and leaves 5;
// choosing 5 again empties it and brings the deck back. In multi mode the first step gives 3 and
// 5.
void Set_select_unit(int uId) {
    Unit* unit = UnitOf(uId);
    if (!unit) {
        selected.erase(std::remove(selected.begin(), selected.end(), uId), selected.end());
        return;
    }
    if (IsSelected(uId)) {
        selected.erase(std::remove(selected.begin(), selected.end(), uId), selected.end());
    } else {
        if (!userData_ingame::isSelectionMulti()) Unselect_all();
        selected.push_back(uId);
    }
    if (isSelectedUnit())
        Battle::Show_upgradeBtns(*unit);
    else
        Battle::Show_deck();
    // Comes after the list has changed, so the marker matches the new state; Unselect_all has
    // already cleared the others in single mode.
    unit->Show_selector(IsSelected(uId));
    if (Tutorial::current_step == 20) Tutorial::Press_next();
}

void Unselect_all() {
    Unselect(true);
}

void Unselect_units_all() {
    Unselect(false);
}

void MoveTo(float x, float y) {
    // Works on a copy, so the loop stays valid if a unit's move order changes the selection.
    std::vector<int> order = selected;
    for (int id : order)
        if (Unit* unit = UnitOf(id)) unit->MoveTo(x, y);
}

void Set_target(Enemy& enemy) {
    tool::tshow("------------------------------------------- Set target enemy : " +
                enemy.gameObject().name());
}

}  // namespace qm::Units
