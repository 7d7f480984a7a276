/*
 * Watches the primary button and tells a short, still tap from a hold or a drag. Update keeps one
 * press at a time in isPressed, pos_touched and press_timer, and passes an accepted tap to
 * Check_touch as a world point. Check_touch acts on what lies there and may then order the
 * selected units to move.
 */
#include "battle/Battle_touch_sensor.h"

#include "battle/Battle.h"
#include "battle/Enemy.h"
#include "battle/Lifetower.h"
#include "battle/Unit.h"
#include "battle/Unit_overlap_checker.h"
#include "battle/Units.h"
#include "core/states.h"
#include "core/tool.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/EventSystem.h"

namespace qm {

namespace {

// Whether the interface lies under a screen point: a collider on the "UI" layer, or an
// interface element that catches the pointer.
bool IsOverUi(engine::Vec2 screen) {
    // Both kinds of interface are asked: colliders in the world need a world point, interface
    // elements the screen point.
    engine::Vec3 w = tool::Pos_screenToWorld({screen.x, screen.y, 0});
    if (!engine::Physics2D::OverlapPointAll(w.xy(), engine::Layers::Mask({"UI"})).empty()) return true;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    return events && events->RaycastTop(screen) != nullptr;
}

}  // namespace

void Battle_touch_sensor::Update() {
    if (Battle::isPause || !states::isIngamePlay) return;
    using engine::input::Input;
    if (!isPressed) {
        if (Input::GetMouseButtonDown(0)) {
            pos_touched = Input::mousePosition().xy();
            press_timer = 0;
            isPressed = true;
        }
        return;
    }
    if (Input::GetMouseButton(0)) {
        press_timer += static_cast<float>(engine::Time::unscaledDeltaTime());
        // A press held to the limit is forgotten here, so its later release finds isPressed false
        // and does nothing.
        if (press_timer >= press_limit_time - kFrameSumSlack) isPressed = false;
        return;
    }
    if (Input::GetMouseButtonUp(0)) {
        engine::Vec2 p = Input::mousePosition().xy();
        // The interface is tested where the finger was released, but the tap acts on the point
        // where it began; the two are less than 10 pixels apart.
        if (press_timer < press_limit_time - kFrameSumSlack &&
            engine::Vec2::Distance(p, pos_touched) < kTapSlop && !IsOverUi(p))
            Check_touch(tool::Pos_screenToWorld({pos_touched.x, pos_touched.y, 0}).xy());
        isPressed = false;
    }
}

void Battle_touch_sensor::Check_touch(engine::Vec2 w) {
    auto hits = engine::Physics2D::OverlapPointAll(w, engine::Layers::Mask({"touch", "enemy_hitbox"}));
    if (!hits.empty()) {
        // The colliders sit on child objects, so the component is sought on the parent. Of several
        // overlapping hits the first one decides.
        engine::GameObject* owner = hits.front()->gameObject().parent();
        if (owner) {
            if (auto* unit = owner->GetComponent<Unit>()) {
                // A unit ends the tap here; after an enemy or the life tower control goes on to
                // the move order below.
                Units::Set_select_unit(unit->unique_id);
                return;
            }
            if (auto* enemy = owner->GetComponent<Enemy>())
                Units::Set_target(*enemy);
            else if (auto* lifetower = owner->GetComponent<Lifetower>())
                lifetower->Set_selector();
        }
    }
    if (Units::selected.empty()) return;
    // The first selected unit speaks for the whole selection: if it is a tower, no move is
    // ordered.
    auto first = Units::data.find(Units::selected.front());
    if (first != Units::data.end())
        if (Unit* unit = first->second.Get(); unit && unit->type == "tower") return;
    if (Unit_overlap_checker::IsFreeSpot(w)) Units::MoveTo(w.x, w.y);
}

}  // namespace qm
