/*
 * Carries a lifted unit over the map until the button is released, then places or discards it.
 * Init turns the fresh copy into an inert preview, and Update snaps it to the grid while the
 * button is held and calls Place on release. Place pauses the enemies, then either cancels or asks
 * Battle_expPoint for the price, whose answer arrives in Placed. There the preview parts are
 * exchanged for a Unit on the same object, while CancelPlace destroys the object and lets the
 * enemies go on.
 */
#include "battle/Battle_deck_item_grabbed.h"

#include <cmath>
#include <stdexcept>

#include "battle/Battle.h"
#include "battle/Battle_deck.h"
#include "battle/Battle_expPoint.h"
#include "battle/Enemies.h"
#include "battle/Map.h"
#include "battle/Unit.h"
#include "battle/Unit_overlap_checker.h"
#include "core/Timespeed.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "economy/ItemManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include "playerdata/Sound.h"
#include "sheets/json_unit.h"

namespace qm {

namespace {

// Null when either the child or its sprite is absent, so callers can treat both as optional parts
// of a unit.
engine::render::SpriteRenderer* SpriteOf(engine::GameObject& obj, std::string_view child) {
    engine::GameObject* c = engine::Find(obj, child);
    return c ? c->GetComponent<engine::render::SpriteRenderer>() : nullptr;
}

void SetActiveWhenPresent(engine::GameObject& obj, std::string_view child, bool on) {
    if (engine::GameObject* c = engine::Find(obj, child)) c->SetActive(on);
}

// One coordinate to the nearest multiple of the grid, exact halves to the even multiple.
float SnapOne(float c) {
    // With a grid of 10, 25 gives q 2.5 and lower 2, which is even, so the result is 20; 35 gives
    // lower 3, which is odd, so it goes up to 40. Floor keeps rest between 0 and 1 for negative
    // input too: -15 gives lower -2 and stays at -20.
    float q = c / Battle_deck_item_grabbed::kGrid;
    float lower = std::floor(q);
    float rest = q - lower;  // exact: q and its floor lie within one binade step
    float n = lower;
    if (rest > 0.5f || (rest == 0.5f && std::fmod(lower, 2.0f) != 0)) n = lower + 1;
    return n * Battle_deck_item_grabbed::kGrid;
}

}  // namespace

engine::Vec2 Battle_deck_item_grabbed::SnapPosistion(float x, float y) {
    return {SnapOne(x), SnapOne(y)};
}

void Battle_deck_item_grabbed::Init(int id) {
    item_id = id;
    isGrabbed = true;
    engine::GameObject& obj = gameObject();
    // Placed switches this child on again once the copy has become a real unit.
    SetActiveWhenPresent(obj, "col", false);
    obstacles.clear();
    if (engine::GameObject* col = engine::Find(obj, "col_obstacle")) {
        for (engine::NavMeshObstacle* o : col->GetComponentsInChildren<engine::NavMeshObstacle>(true)) {
            o->SetEnabled(false);
            obstacles.emplace_back(o);
        }
    }
    // Zero stands for "no range": it remains when the stats or their range entry are missing, and
    // DrawRange then hides the shape instead of failing.
    range = 0;
    try {
        const userData::ItemStats& stats = ItemManager::get_base_stats(id);
        auto it = stats.find("range");
        if (it != stats.end())
            range = it->second.AsFloat();
        else
            engine::LogError("Battle_deck_item_grabbed: the battle stats of unit " + std::to_string(id) +
                             " have no range");
    } catch (const std::out_of_range&) {
        engine::LogError("Battle_deck_item_grabbed: no battle stats for unit " + std::to_string(id));
    }
    SetActiveWhenPresent(obj, "selector", false);
    SetActiveWhenPresent(obj, "col_unit", false);
    // Enabled before DrawRange, which switches it off again for a unit that is not of circle type
    // and has no range.
    if (auto* hit = SpriteOf(obj, "col_hit")) hit->SetEnabled(true);
    DrawRange();
    navChecker = &obj.AddComponent<Unit_overlap_checker>();
}

// Picks one of four cases from two questions, whether there is a range and whether it is a circle.
// A circle uses the "range" sprite and a line, the other types stretch "col_hit" into a strip, and
// without a range the matching shape is hidden.
void Battle_deck_item_grabbed::DrawRange() {
    engine::GameObject& obj = gameObject();
    bool circle = json_unit::range_type(item_id) == "circle";
    if (range > 0 && circle) {
        if (auto* sprite = SpriteOf(obj, "range")) {
            sprite->SetEnabled(true);
            // The range is a radius, so it is doubled to a diameter and then scaled by 0.1: a
            // range of 60 gives a scale of 12.
            sprite->gameObject().SetLocalScale({range * 2 * 0.1f, range * 2 * 0.1f, 1});
        }
        engine::GameObject* center = engine::Find(obj, "pos_center");
        Unit::Make_rangeLine(obj, center ? center->localPosition() : engine::Vec3{}, range);
    } else if (range > 0) {
        if (engine::GameObject* hit = engine::Find(obj, "col_hit")) {
            // The scale is reset so that the size set below applies unchanged; a range of 60 makes
            // the strip 6 long.
            hit->SetLocalScale({1, 1, 1});
            if (auto* sprite = hit->GetComponent<engine::render::SpriteRenderer>()) {
                sprite->SetSize({static_cast<float>(json_unit::place_width(item_id)), range * 0.1f});
                sprite->SetEnabled(true);
            }
        }
    } else if (circle) {
        Unit::Remove_rangeLine(obj);
        if (auto* sprite = SpriteOf(obj, "range")) sprite->SetEnabled(false);
    } else if (auto* hit = SpriteOf(obj, "col_hit")) {
        hit->SetEnabled(false);
    }
}

void Battle_deck_item_grabbed::Update() {
    if (!isGrabbed) return;
    // The release is tested before the held state, and isGrabbed drops before Place runs, so one
    // lift is settled once.
    if (engine::input::Input::GetMouseButtonUp(0)) {
        isGrabbed = false;
        Place();
        return;
    }
    if (!engine::input::Input::GetMouseButton(0)) return;
    engine::Vec3 w = tool::Pos_screenToWorld(engine::input::Input::mousePosition());
    engine::Vec2 s = SnapPosistion(w.x, w.y);
    // The pointer snapped to (120, 40) draws the copy at (120, 60). The cancel line below is
    // compared with the snapped pointer, not with the raised copy.
    gameObject().SetPosition({s.x, s.y + offset_hand, 0});
    if (s.y < Battle_deck::y_cancelLine()) {
        Battle_deck::Hovering_cancelArea(true);
        return;
    }
    // The returned flags are not read here; Place asks again at the moment of release.
    if (navChecker) navChecker->IsWalkables();
    Battle_deck::Hovering_cancelArea(false);
}

void Battle_deck_item_grabbed::Place() {
    if (Battle::isPause) return;
    // Paused before the outcome is known, so the resume in CancelPlace has a pause to match on
    // both the cancelled and the unpaid path.
    if (Enemies* enemies = Enemies::Get()) {
        enemies->Pause_spawn();
        enemies->Pause_agentAll();
    }
    // One occupied cell is enough to block the whole footprint. Over the cancel area the test is
    // skipped, since the lift ends anyway.
    bool blocked = false;
    if (!Battle_deck::isHoveringCancel && navChecker)
        for (bool free : navChecker->IsWalkables()) blocked = blocked || !free;
    if (Battle_deck::isHoveringCancel || blocked) {
        CancelPlace();
    } else {
        // Decrease_expPoint answers before it returns, so capturing this is sound and the lift is
        // settled when the lines below run.
        Battle_expPoint::Decrease_expPoint(json_unit::price_spawn(item_id),
                                           [this](bool paid) { Placed(paid); });
    }
    // Shared by both outcomes: ends what Battle_deck_item::Floating switched on.
    Timespeed::Set_restore();
    Map::Show_limit(false);
    Battle_deck::Hide_cancelArea();
    Battle::isFloating = false;
}

void Battle_deck_item_grabbed::Placed(bool paid) {
    if (!paid) {
        // Reached only when the console's flag let the card lift without its price: the lift
        // ends like a cancel, so spawning and the enemies do not stay paused.
        Toast::Show("Not enough exp point", "negative");
        CancelPlace();
        return;
    }
    engine::GameObject& obj = gameObject();
    isGrabbed = false;
    if (Unit_overlap_checker* checker = navChecker.Get()) engine::Destroy(*checker);
    // Destruction waits for the end of the frame, so item_id can still be read below.
    engine::Destroy(*this);
    Unit::Remove_rangeLine(obj);
    // The Unit is set up before the colliders are switched on, so nothing can hit them while they
    // have no unit behind them.
    obj.AddComponent<Unit>().Init(item_id);
    SetActiveWhenPresent(obj, "col", true);
    if (auto* hit = SpriteOf(obj, "col_hit")) hit->SetEnabled(false);
    SetActiveWhenPresent(obj, "col_unit", true);
    Sound::Playsfx("tower_place");
}

void Battle_deck_item_grabbed::CancelPlace() {
    tool::tshow("-------------- cancel");
    Battle::isFloating = false;
    if (Enemies* enemies = Enemies::Get()) {
        enemies->Resume_agents();
        enemies->Resume_spawn();
    }
    isGrabbed = false;
    engine::Destroy(gameObject());
}

void Battle_deck_item_grabbed::OnDestroy() {
    // Takes the checker along when the component goes without Placed having removed it, as after a
    // cancel.
    if (Unit_overlap_checker* checker = navChecker.Get()) engine::Destroy(*checker);
}

}  // namespace qm
