#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace qm {

// The battle camera's one-finger drag within the map field and its glide to a point; one per
// battle on the service host (added by the battle's start, removed by the map's tear-down).
// A drag needs a battle in play; a glide steps only while no pointer is held, in game time.
class ScreenScroll : public engine::Component {
  public:
    // Sets the drag range from the map's "nav/field" sprite and the camera's view, at once;
    // (0, 0) without a battle map.
    void Init();
    // Starts a glide towards a world point, shifted so that the field stays on screen and
    // 20 world units above it; nothing without a battle map. A pending FocusToBack callback stays.
    void FocusTo(float x, float y);
    // The same glide; onComplete runs once when the camera arrives.
    void FocusToBack(float x, float y, std::function<void()> onComplete);
    // Begins a drag at the pointer's screen position and the camera's position.
    void Set_scrollStart();
    void Set_scrollEnd();
    // True when a collider under the screen point belongs to an object carrying IsBlockTouch,
    // or the interface element under it is such an object or lies below one.
    static bool IsPointerOverButton(engine::Vec3 screen);

    // A battle is in play and a drag is in progress.
    bool is_able() const;
    float screenRange_horizontal() const { return scroll_range.x; }
    float screenRange_vertical() const { return scroll_range.y; }

    void Update() override;

    engine::Vec3 pos_mouseStart;
    engine::Vec3 pos_cameraStart;
    bool is_scroll = false;
    engine::Vec2 scroll_range;  // world units the camera may move from the origin on each axis
    bool isFocusing = false;
    float focusing_speed = 1;
    float timeElapsed = 0;
    engine::Vec2 pos_focusTarget;
    std::function<void()> onComplete;
    engine::Vec2 posCenter;  // written by the map's placement, read by nobody
    float gapY = 0;          // the world height of the map's "nav", recorded at Init

  private:
    void StepGlide();
};

}  // namespace qm
