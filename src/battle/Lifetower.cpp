#include "battle/Lifetower.h"

#include <cmath>
#include <numbers>

#include "battle/Battle.h"
#include "battle/Lifetower_progress_coolAtk.h"
#include "battle/Unit_stat.h"
#include "battle/Units.h"
#include "battle/units/UnitBehaviours.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "sheets/json_unit.h"

namespace qm {

namespace {

constexpr int kOutlinePoints = 50;
constexpr int kOutlineSorting = 2000;

engine::render::SpriteRenderer* SpriteOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::render::SpriteRenderer>() : nullptr;
}

}  // namespace

void Lifetower::Init(int id) {
    tower_id = id;
    engine::GameObject& obj = gameObject();
    tr_fx_upgrade = engine::Get(obj, "pos_fx_upgrade");
    trCenter = engine::Get(obj, "pos_center");
    UnitBehaviours::Add_lifetower_behaviour(obj, tower_id);
    if (json_unit::cool_atk(tower_id) > 0) obj.AddComponent<Lifetower_progress_coolAtk>().Init(*this);
    auto& s = obj.AddComponent<Lifetower_stat>();
    stat = s;
    s.Init(*this);
    Show_range(false);
    Set_unselect();
}

void Lifetower::Set_selector() {
    if (!Battle::isStartedWave) return;
    isSelected = !isSelected;
    if (engine::GameObject* selector = engine::Find(gameObject(), "selector"))
        selector->SetActive(isSelected);
    Show_range(isSelected);
    if (isSelected) {
        Units::Unselect_units_all();
        Battle::Show_upgradeBtns_lifeTower(*this);
    } else if (Units::selected.empty()) {
        Battle::Show_deck();
    }
}

void Lifetower::Set_unselect() {
    isSelected = false;
    if (engine::GameObject* selector = engine::Find(gameObject(), "selector")) selector->SetActive(false);
    Show_range(false);
    if (Battle::isStartedWave && Units::selected.empty()) Battle::Show_deck();
}

void Lifetower::Show_range(bool b) {
    const float range = stat ? stat->range() : 0.0f;
    engine::GameObject& obj = gameObject();
    const std::string type = json_unit::range_type(tower_id);
    if (type == "circle") {
        engine::GameObject* rangeObj = engine::Find(obj, "range");
        if (auto* sprite = SpriteOf(rangeObj)) sprite->SetEnabled(b);
        if (engine::GameObject* old = engine::Find(obj, "line")) {
            old->SetName("line_old");  // the destroy takes effect at the end of the frame
            engine::Destroy(*old);
        }
        if (!b) return;
        const float d = 2.0f * range * 0.1f;
        if (rangeObj) rangeObj->SetLocalScale({d, d, 1});
        const engine::Vec3 c = trCenter ? trCenter->localPosition() : engine::Vec3{0, 0, 0};
        engine::GameObject& line = obj.CreateChild("line");
        line.SetLocalPosition({0, 0, 0});
        line.SetLocalScale({1, 1, 1});
        auto& lr = line.AddComponent<engine::render::LineRenderer>();
        std::vector<engine::Vec3> points;
        for (int i = 0; i < kOutlinePoints; ++i) {
            const float a =
                static_cast<float>(i) * 360.0f / kOutlinePoints * std::numbers::pi_v<float> / 180.0f;
            points.push_back({range * std::cos(a) * 0.1f + c.x, range * std::sin(a) * 0.1f + c.y, c.z});
        }
        lr.SetPositions(std::move(points));
        lr.SetUseWorldSpace(false);
        lr.SetLoop(true);
        lr.SetStartColor({1, 1, 1, 1});
        lr.SetEndColor({1, 1, 1, 1});
        lr.SetSortingOrder(kOutlineSorting);
        lr.SetMaterial(engine::render::Sprites::Get("new/ui/lineRange"));
    } else if (type == "box") {
        engine::GameObject* colHit = engine::Find(obj, "col_hit");
        auto* sprite = SpriteOf(colHit);
        if (!sprite) return;
        sprite->SetEnabled(b);
        colHit->SetLocalScale({1, 1, 1});
        const engine::Vec2 size{static_cast<float>(json_unit::place_width(tower_id)), range * 0.1f};
        sprite->SetSize(size);
        if (auto* box = colHit->GetComponent<engine::BoxCollider2D>()) {
            box->SetOffset({0, range * 0.05f});
            box->SetSize(size);
        }
    }
}

void Lifetower::OnDestroy() {
    stat.Reset();
    trCenter.Reset();
    tr_fx_upgrade.Reset();
}

}  // namespace qm
