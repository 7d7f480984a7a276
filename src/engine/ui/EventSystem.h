#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"

// Hands the frame's input to the interface (a BeginFrame hook after the input system's):
// a pointer press goes to the topmost raycast target under it (see CanvasSystem) and from
// there to the nearest handler above it; a release on the same handler is a click; moving
// more than dragThreshold pixels while pressed begins a drag of the nearest drag handler
// (which then gets every move and, wherever the release happens, the end of the drag).
// Keys and typed text go to the selected object. Presses that begin where no interface
// element catches the pointer go to the world listeners instead (taps on the battle field).
namespace engine {
class Runtime;
}

namespace engine::ui {

struct WorldPointerEvent {
    enum class Phase { Down, Up, Click, BeginDrag, Drag, EndDrag };
    Phase phase;
    Vec2 position;       // screen pixels
    Vec2 pressPosition;  // where the press began
};

class EventSystem {
  public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    GameObject* selected() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (null for none), telling both at once.
    void SetSelected(GameObject* obj);

    // The topmost raycast target at a screen point, or null.
    GameObject* RaycastTop(Vec2 screen) const;
    // Whether the pointer is over an interface element now.
    bool IsPointerOverUi() const;
    // Whether the current (or last) press began over an interface element.
    bool pressTakenByUi() const { return pressTakenByUi_; }

    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    int AddWorldListener(std::function<void(const WorldPointerEvent&)> listener);
    void RemoveWorldListener(int id);

    // Dispatches the input system's events of this frame (the frame hook calls this).
    void ProcessFrame();

  private:
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void World(WorldPointerEvent::Phase phase, Vec2 p);

    Runtime* runtime_;
    int hook_ = 0;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    float dragThreshold_ = 10;
    // The press in progress.
    bool down_ = false;
    bool pressTakenByUi_ = false;
    bool worldDragging_ = false;
    Vec2 lastPosition_{};
    PointerEventData data_;
    Ref<GameObject> press_, drag_;
    std::map<int, std::function<void(const WorldPointerEvent&)>> worldListeners_;
    int nextListener_ = 1;
};

}  // namespace engine::ui
