/*
 * Carries a placed unit from set-up to death. Init binds the template's children, enters the unit
 * in Units and adds its behaviour, bars and stats; TakeDamage lowers the hit points held by
 * Unit_stat and calls Die at 0 or below; Die takes the unit out of Units and destroys its object.
 * The range display reads stat and item_id, so it needs Init to have set them. Both placement and
 * death make the enemies search their paths again.
 */
#include "battle/Unit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/Battle.h"
#include "battle/Damage_number.h"
#include "battle/Enemies.h"
#include "battle/Unit_mover.h"
#include "battle/Unit_progress_coolAtk.h"
#include "battle/Unit_progress_hp.h"
#include "battle/Unit_stat.h"
#include "battle/Units.h"
#include "battle/units/UnitBehaviours.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "playerdata/Sound.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"
#include "sheets/json_unit.h"

namespace qm {

namespace {

constexpr int kRangePoints = 50;

engine::render::SpriteRenderer* SpriteOf(engine::GameObject& obj, std::string_view child) {
    engine::GameObject* c = engine::Find(obj, child);
    return c ? c->GetComponent<engine::render::SpriteRenderer>() : nullptr;
}

}  // namespace

void Unit::Make_rangeLine(engine::GameObject& obj, engine::Vec3 c, float range) {
    engine::GameObject& line = obj.CreateChild("line");
    line.SetLocalPosition({0, 0, 0});
    line.SetLocalScale({1, 1, 1});
    auto& lr = line.AddComponent<engine::render::LineRenderer>();
    std::vector<engine::Vec3> points;
    points.reserve(kRangePoints);
    for (int i = 0; i < kRangePoints; ++i) {
        // The points lie 360 / 50 = 7.2 degrees apart, converted to radians: i = 25 is 180
        // degrees. The last one is at 352.8, and SetLoop below closes the remaining gap.
        float a = static_cast<float>(i) * 360.0f / kRangePoints * std::numbers::pi_v<float> / 180.0f;
        // Ranges count tenths of a local unit, so a range of 30 draws a radius of 3. The line does
        // not use world space and therefore follows the unit.
        points.push_back({range * std::cos(a) * 0.1f + c.x, range * std::sin(a) * 0.1f + c.y, c.z});
    }
    lr.SetPositions(std::move(points));
    lr.SetUseWorldSpace(false);
    lr.SetLoop(true);
    lr.SetStartColor(v::color_white);
    lr.SetEndColor(v::color_white);
    lr.SetSortingOrder(2000);
    lr.SetMaterial(engine::render::Sprites::Get("new/ui/lineRange"));
}

void Unit::Remove_rangeLine(engine::GameObject& obj) {
    for (engine::GameObject* child : obj.Children()) {
        if (child->name() != "line") continue;
        // Renamed so that a line drawn again in this frame is the only one found by name.
        child->SetName("line_removed");
        engine::Destroy(*child);
    }
}

void Unit::Init(int iId) {
    engine::GameObject& obj = gameObject();
    // Taken first because the object's name and the entry in Units are both made from it.
    unique_id = UniqueIds::get_newId().value_or(-1);
    type = json_unit::type(iId);
    item_id = iId;
    isDead = false;
    obstacles.clear();
    if (engine::GameObject* col = engine::Find(obj, "col_obstacle"))
        for (engine::NavMeshObstacle* o : col->GetComponentsInChildren<engine::NavMeshObstacle>(true))
            obstacles.emplace_back(o);

    engine::Vec3 p = obj.position();
    obj.SetPosition({p.x, p.y, 0});
    if (engine::GameObject* ingame = v::trIngame())
        if (engine::GameObject* ally = engine::Get(*ingame, "layout/ally")) obj.SetParent(*ally, true);
    obj.SetName(std::to_string(unique_id));
    trSprite = engine::Get(obj, "sprite");
    trCenter = engine::Get(obj, "pos_center");
    tr_fx_upgrade = engine::Get(obj, "pos_fx_upgrade");

    Units::Add_unit(unique_id, *this);

    // Removes just the pictures of the obstacles; the NavMeshObstacle components collected above
    // remain.
    if (engine::GameObject* col = engine::Find(obj, "col_obstacle"))
        for (auto* sprite : col->GetComponentsInChildren<engine::render::SpriteRenderer>(true))
            engine::Destroy(*sprite);

    // A unit whose attack cooldown is 0 gets no cooldown bar.
    if (json_unit::cool_atk(iId) > 0) obj.AddComponent<Unit_progress_coolAtk>().Init(*this);

    UnitBehaviours::Add_unit_behaviour(obj, iId);
    if (UnitBehaviours::isObstacle(iId)) Enable_obstaclesAll();

    obj.AddComponent<Unit_progress_hp>().Init(*this);
    stat = &obj.AddComponent<Unit_stat>();
    obj.SetLocalScale(v::default_size);

    if (type == "soldier") {
        // Shifts a soldier by up to 0.01 on each axis, so soldiers placed on the same point do not
        // coincide exactly.
        engine::Random& random = engine::Random::Game();
        float dx = random.Range(-0.01f, 0.01f);
        float dy = random.Range(-0.01f, 0.01f);
        engine::Vec3 at = obj.position();
        obj.SetPosition({at.x + dx, at.y + dy, at.z});
    }

    if (engine::GameObject* overrap = engine::Find(obj, "overrap")) overrap->SetActive(false);
    // Initialised before the two calls below, which read the range from it.
    if (Unit_stat* s = stat.Get()) s->Init(*this);
    Show_range(false);
    Show_selector(false);

    if (Enemies* enemies = Enemies::Get()) {
        // Done last, when the unit's obstacles have been enabled, so the new paths are sought with
        // them in place.
        enemies->Resume_spawn();
        enemies->RepathAgents();
    }
}

void Unit::Enable_obstaclesAll() {
    for (auto& o : obstacles)
        if (o) o->SetEnabled(true);
}

void Unit::Show_selector(bool b) {
    engine::GameObject& obj = gameObject();
    if (engine::GameObject* selector = engine::Find(obj, "selector")) selector->SetActive(b);
    if (auto* hit = SpriteOf(obj, "col_hit")) hit->SetEnabled(b);
    float range = stat ? stat->range() : 0;
    std::string rangeType = json_unit::range_type(item_id);
    // Other range types, or a range of 0, leave the range display alone. For a "box" unit, col_hit
    // serves both as the hit picture switched above and as the range picture sized in Show_range.
    if (range > 0 && (rangeType == "circle" || rangeType == "box")) Show_range(b);
}

void Unit::Show_range(bool b) {
    engine::GameObject& obj = gameObject();
    float range = stat ? stat->range() : 0;
    std::string rangeType = json_unit::range_type(item_id);
    if (rangeType == "circle") {
        auto* sprite = SpriteOf(obj, "range");
        if (sprite) sprite->SetEnabled(b);
        // The old circle goes first in both cases: hiding leaves none, and showing twice does not
        // stack two.
        Remove_rangeLine(obj);
        if (!b) return;
        // The scale is a diameter: a range of 30 gives 6, which matches the line's radius of 3 for
        // a sprite one unit wide.
        if (sprite) sprite->gameObject().SetLocalScale({2 * range * 0.1f, 2 * range * 0.1f, 1});
        Make_rangeLine(obj, trCenter ? trCenter->localPosition() : engine::Vec3{}, range);
    } else if (rangeType == "box") {
        engine::GameObject* hit = engine::Find(obj, "col_hit");
        auto* sprite = hit ? hit->GetComponent<engine::render::SpriteRenderer>() : nullptr;
        if (!sprite) return;
        sprite->SetEnabled(b);
        // With scale 1 the sizes below are in the unit's own local units.
        hit->SetLocalScale({1, 1, 1});
        engine::Vec2 size{static_cast<float>(json_unit::place_width(item_id)), range * 0.1f};
        sprite->SetSize(size);
        if (auto* box = hit->GetComponent<engine::BoxCollider2D>()) {
            // The box starts at the object's origin and extends upwards: a range of 30 and a width
            // of 2 give a size of 2 by 3 with the centre at y 1.5. This also happens when b is
            // false, so the call in Init already sizes the collider.
            box->SetOffset({0, range * 0.1f * 0.5f});
            box->SetSize(size);
        }
    }
}

void Unit::MoveTo(float x, float y) {
    engine::Vec3 p = gameObject().position();
    tool::tshow("Unit MoveTo range : " + std::to_string(stat ? stat->range() : 0.0f));
    tool::tshow("Unit MoveTo from (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") to (" +
                std::to_string(x) + ", " + std::to_string(y) + ")");
    if (type == "tower") return;
    Unit_mover* mover = nullptr;
    // A mover already marked for destruction can still be listed; an order given to it would be
    // lost with it. If none is usable, a new one is added and initialised before it gets the
    // order.
    for (Unit_mover* m : gameObject().GetComponents<Unit_mover>())
        if (!m->IsBeingDestroyed()) mover = m;
    if (!mover) {
        mover = &gameObject().AddComponent<Unit_mover>();
        mover->Init(*this);
    }
    mover->MoveTo(x, y);
}

void Unit::TakeDamage(float damage) {
    // Shots landing in the frame of the death still arrive; the dead unit ignores them.
    if (isDead) return;
    Unit_stat* s = stat.Get();
    if (!s) return;
    // The result may fall below 0, so the bar can receive a negative fraction just before the
    // death.
    s->hp -= damage;
    Sound::Playsfx("hit_dull");
    if (userData::is_damageNum()) {
        engine::GameObject* ui = v::trUI_new();
        engine::Vec3 p = gameObject().position();
        // The interface stands in screen pixels: the raised world point goes through the camera.
        engine::Vec2 screen = tool::Pos_worldToScreen({p.x, p.y + 1.5f, p.z});
        if (ui) Damage_number::Show("new/fx/tDamage", *ui, {screen.x, screen.y, 0}, damage);
    }
    float hpMax = s->hp_max();
    // Guards the division. 30 hit points left of 120 set the bar to 0.25.
    if (hpMax > 0)
        if (auto* bar = gameObject().GetComponent<Unit_progress_hp>()) bar->SetUI_bar(s->hp / hpMax);
    // Comes after the damage number and the bar, which still need the object that Die destroys.
    if (s->hp <= 0) Die();
}

void Unit::Die() {
    // Runs once: a second call would release the runtime id twice.
    if (isDead) return;
    // The selection is dropped while the unit is still in Units, so the id of a removed unit does
    // not stay selected, and the deck comes back in place of the unit's controls.
    if (std::find(Units::selected.begin(), Units::selected.end(), unique_id) != Units::selected.end()) {
        Units::Unselect_all();
        Battle::Show_deck();
    }
    isDead = true;
    Sound::Playsfx("tower_die");
    Units::Remove_unit(unique_id);
    if (Enemies* enemies = Enemies::Get()) enemies->RepathAgents();
    engine::Destroy(gameObject());
}

void Unit::OnDestroy() {
    // From here on TakeDamage returns early, and Show_range and MoveTo read a range of 0.
    stat = nullptr;
    obstacles.clear();
}

}  // namespace qm
