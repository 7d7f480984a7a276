/*
 * Moves the battle camera in two ways, a drag and a glide, which share pos_cameraStart as the
 * position they measure from. Init sets the range that the drag is clamped to, so it belongs
 * before the first drag. Update takes at most one branch a frame and tests press, release and hold
 * before the glide, so holding the pointer pauses a glide without ending it.
 */
#include "battle/ScreenScroll.h"

#include <algorithm>
#include <cmath>

#include "battle/Map.h"
#include "core/IsBlockTouch.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace qm {
namespace {

using engine::input::Input;

// The field sprite of the battle map, or null without a map.
engine::render::SpriteRenderer* FieldSprite() {
    engine::GameObject* map = Map::objMap.Get();
    engine::GameObject* field = map ? engine::Find(*map, "nav/field") : nullptr;
    return field ? field->GetComponent<engine::render::SpriteRenderer>() : nullptr;
}

// Clamps to ±range; a negative range (a field smaller than the view) holds the axis at 0.
float ClampRange(float value, float range) {
    // std::clamp requires a low bound no greater than the high one, so the range is raised to 0
    // before it is negated. A range of 5 turns 7 into 5; a range of -3 turns 7 into 0.
    const float r = std::max(0.0f, range);
    return std::clamp(value, -r, r);
}

}  // namespace

bool ScreenScroll::is_able() const {
    return states::isIngamePlay && is_scroll;
}

void ScreenScroll::Init() {
    // Cleared first, so an early return below leaves no range from a previous map.
    scroll_range = {};
    engine::render::SpriteRenderer* field = FieldSprite();
    engine::render::Camera* cam = v::cam();
    if (!field || !cam) return;
    const engine::Vec2 extents = field->boundsExtents();
    const float width = extents.x * 2, height = extents.y * 2;
    tool::tshow("bg width : " + tool::StrF1(width));
    tool::tshow("   height : " + tool::StrF1(height));
    // The distances between viewport corners (0,0), (1,0) and (0,1) give the visible width and
    // height in world units.
    const engine::Vec3 origin = cam->ViewportToWorldPoint({0, 0, 0});
    const float viewWidth = engine::Vec3::Distance(origin, cam->ViewportToWorldPoint({1, 0, 0}));
    const float viewHeight = engine::Vec3::Distance(origin, cam->ViewportToWorldPoint({0, 1, 0}));
    // Half the excess is available on either side of the origin: a field 30 wide under a view 20
    // wide gives 5, so x may run from -5 to 5.
    scroll_range = {(width - viewWidth) / 2, (height - viewHeight) / 2};
    // objMap is dereferenced without a test because FieldSprite has already found the field
    // through it.
    if (engine::GameObject* nav = engine::Find(*Map::objMap.Get(), "nav")) gapY = nav->lossyScale().y;
}

void ScreenScroll::FocusTo(float x, float y) {
    engine::GameObject* map = Map::objMap.Get();
    engine::render::SpriteRenderer* field = FieldSprite();
    engine::render::Camera* cam = v::cam();
    engine::GameObject* base = map ? engine::Find(*map, "pos_base") : nullptr;
    if (!map || !field || !cam || !base) return;
    const float w = static_cast<float>(engine::render::Screen::width());
    const float h = static_cast<float>(engine::render::Screen::height());
    const engine::Vec2 c = field->boundsCenter(), e = field->boundsExtents();
    // From here to the shifts everything is in screen pixels, so the distances can be compared
    // with half the screen size.
    const engine::Vec3 b = cam->WorldToScreenPoint(base->position());
    const float left = cam->WorldToScreenPoint({c.x - e.x, c.y, 0}).x;
    const float right = cam->WorldToScreenPoint({c.x + e.x, c.y, 0}).x;
    const float top = cam->WorldToScreenPoint({c.x, c.y + e.y, 0}).y;
    const float bottom = cam->WorldToScreenPoint({c.x, c.y - e.y, 0}).y;
    float shiftX = 0, shiftY = 0;
    // A base closer to an edge than half a screen shifts the target inwards by the shortfall. With
    // w = 1000 and the base 300 pixels from the left edge, shiftX is 500 - 300 = 200; at 300 from
    // the right edge it is -200. The left edge is tested first and wins when both are near.
    if (std::abs(b.x - left) < w / 2)
        shiftX = w / 2 - std::abs(b.x - left);
    else if (std::abs(b.x - right) < w / 2)
        shiftX = -(w / 2 - std::abs(b.x - right));
    if (std::abs(b.y - top) < h / 2)
        shiftY = h / 2 - std::abs(b.y - top);
    else if (std::abs(b.y - bottom) < h / 2)
        shiftY = -(h / 2 - std::abs(b.y - bottom));
    // The pixel shifts become world distances by converting two screen points and subtracting,
    // which cancels the camera's own position.
    const engine::Vec3 centre = cam->ScreenToWorldPoint({w / 2, h / 2, 0});
    const float dx = cam->ScreenToWorldPoint({w / 2 + shiftX, h / 2, 0}).x - centre.x;
    const float dy = cam->ScreenToWorldPoint({w / 2, h / 2 + shiftY, 0}).y - centre.y;
    pos_focusTarget = {x + dx, y + dy + 20};
    pos_cameraStart = cam->gameObject().position();
    timeElapsed = 0;
    isFocusing = true;
}

void ScreenScroll::FocusToBack(float x, float y, std::function<void()> callback) {
    // Replaces a callback that is still waiting. FocusTo does not touch it, so it stays in place
    // if a later plain FocusTo redirects the glide, and runs when that one arrives.
    onComplete = std::move(callback);
    FocusTo(x, y);
}

void ScreenScroll::Set_scrollStart() {
    pos_mouseStart = Input::mousePosition();
    if (engine::GameObject* cam = v::trCam()) pos_cameraStart = cam->position();
    is_scroll = true;
}

void ScreenScroll::Set_scrollEnd() {
    is_scroll = false;
}

bool ScreenScroll::IsPointerOverButton(engine::Vec3 screen) {
    const engine::Vec3 world = tool::Pos_screenToWorld(screen);
    for (engine::Collider* col :
         engine::Physics2D::OverlapPointAll(world.xy(), engine::Physics2D::kAllLayers))
        if (col->gameObject().GetComponent<IsBlockTouch>()) return true;
    // Interface elements have no colliders: the element that catches the pointer blocks when
    // it, or an object above it, carries the marker (the layout puts it on the interface root,
    // so a press on the battle's display, a dialog or the waiting overlay moves no camera).
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current())
        for (engine::GameObject* o = events->RaycastTop(screen.xy()); o; o = o->parent())
            if (o->GetComponent<IsBlockTouch>()) return true;
    return false;
}

void ScreenScroll::Update() {
    // A second finger suspends both the drag and the glide for as long as it is down.
    if (Input::touchCount() > 1) return;
    if (Input::GetMouseButtonDown(0)) {
        if (!IsPointerOverButton(Input::mousePosition())) Set_scrollStart();
    } else if (Input::GetMouseButtonUp(0)) {
        Set_scrollEnd();
    } else if (Input::GetMouseButton(0)) {
        engine::GameObject* cam = v::trCam();
        if (!is_able() || !cam) return;
        // Start minus current makes the map follow the finger: moving the pointer 3 world units to
        // the right gives an x offset of -3. The offset is added to the position at the press, not
        // to the last frame's, so no error builds up over a long drag.
        const engine::Vec3 offset =
            tool::Pos_screenToWorld(pos_mouseStart) - tool::Pos_screenToWorld(Input::mousePosition());
        cam->SetPosition({ClampRange(pos_cameraStart.x + offset.x, scroll_range.x),
                          ClampRange(pos_cameraStart.y + offset.y, scroll_range.y), -120});
    } else if (isFocusing) {
        StepGlide();
    }
}

void ScreenScroll::StepGlide() {
    engine::GameObject* cam = v::trCam();
    if (!cam) return;
    timeElapsed += static_cast<float>(engine::Time::deltaTime()) * focusing_speed;
    const float t = std::clamp(timeElapsed, 0.0f, 1.0f);
    const engine::Vec3 now = cam->position();
    const engine::Vec2 p = engine::Vec2::Lerp(pos_cameraStart.xy(), pos_focusTarget, t);
    cam->SetPosition({p.x, p.y, now.z});
    // At t = 1 the point reaches the target, so the glide ends at the latest when timeElapsed gets
    // to 1; the tolerance of 0.1 lets it end sooner.
    if (engine::Vec2::Distance(p, pos_focusTarget) < 0.1f) {
        isFocusing = false;
        if (onComplete) {
            // The callback is taken out of the member before it runs, so one that starts another
            // glide can store its own callback without having it cleared here.
            auto callback = std::move(onComplete);
            onComplete = nullptr;
            callback();
        }
    }
    // The next step interpolates from here and not from the glide's first position, so the
    // remaining distance shrinks by the factor 1 - t each time. With t at 0.1, 0.2 and 0.3 it
    // falls to 0.9, 0.72 and 0.504 of the start.
    pos_cameraStart = cam->position();
}

}  // namespace qm
