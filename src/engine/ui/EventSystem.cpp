/*
 * Turns the frame's input events into calls on interface handlers or world listeners. Where a
 * press lands decides the route, and the moves and release that follow keep to it, sharing one
 * event record and the references to the pressed and dragged objects. Targets are found by walking
 * up the parents from the raycast hit. Key and text events bypass the pointer state and go to the
 * selection.
 */
#include "engine/ui/EventSystem.h"

#include <cassert>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasSystem.h"

namespace engine::ui {
namespace {

// Set by the constructor and cleared by the destructor; null while no event system exists.
EventSystem* gCurrent = nullptr;

// Finds the first active, enabled component implementing H. The search casts each component to the
// interface at run time, so a disabled handler is passed over and an ancestor may answer instead.
template <class H>
H* HandlerOn(GameObject& obj) {
    for (size_t i = 0; i < obj.componentCount(); ++i) {
        Component& c = obj.component(i);
        if (!c.isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(&c)) return h;
    }
    return nullptr;
}

// The object itself or the nearest ancestor that handles H.
template <class H>
GameObject* HandlerAbove(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->parent())
        if (HandlerOn<H>(*o)) return o;
    return nullptr;
}

// Tells every enabled handler of H on the object; answers whether there was one.
template <class H, class F>
bool Tell(GameObject* obj, F&& call) {
    if (!obj) return false;
    // Handlers may destroy the object or change its components, so the loop runs over a snapshot
    // of references and checks each one again just before calling it.
    Ref<GameObject> guard(obj);
    bool any = false;
    std::vector<Ref<Component>> comps;
    for (size_t i = 0; i < obj->componentCount(); ++i) comps.emplace_back(obj->component(i));
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || !guard || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<H*>(c);
        if (!h) continue;
        // Set before the call, so a handler that throws still counts as found, and the remaining
        // handlers still run.
        any = true;
        try {
            call(*h);
        } catch (const std::exception& e) {
            LogError("Unhandled exception in a pointer handler of '" + obj->Path() + "': " + e.what());
        }
    }
    return any;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(&runtime) {
    assert(!gCurrent && "one event system at a time");
    gCurrent = this;
    hook_ = runtime.AddHook(FramePhase::BeginFrame, [this] { ProcessFrame(); });
}

EventSystem::~EventSystem() {
    // The hook is removed only while its runtime is still the current one; otherwise the stored
    // pointer is not used.
    if (Runtime::Current() == runtime_) runtime_->RemoveHook(hook_);
    gCurrent = nullptr;
}

EventSystem* EventSystem::Current() {
    return gCurrent;
}

void EventSystem::SetSelected(GameObject* obj) {
    if (selecting_) return;  // a deselect handler that selects again is ignored
    GameObject* old = selected_.Get();
    if (old == obj) return;
    selecting_ = true;
    // Stored before either side is told, so a deselect handler that asks for the selection already
    // sees the new object.
    selected_ = Ref<GameObject>(obj);
    if (old) Tell<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    if (obj) Tell<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    auto hits = CanvasSystem::Raycast(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUi() const {
    auto* in = input::InputSystem::Current();
    return in && RaycastTop(in->pointerPosition()) != nullptr;
}

int EventSystem::AddWorldListener(std::function<void(const WorldPointerEvent&)> listener) {
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
    worldListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void EventSystem::RemoveWorldListener(int id) {
    worldListeners_.erase(id);
}

void EventSystem::World(WorldPointerEvent::Phase phase, Vec2 p) {
    WorldPointerEvent e{phase, p, data_.pressPosition};
    // Iterates over a copy because a listener may add or remove listeners. One removed during the
    // event still receives it, and one added waits for the next.
    auto copy = worldListeners_;
    for (auto& [id, fn] : copy) {
        try {
            fn(e);
        } catch (const std::exception& ex) {
            LogError(std::string("Unhandled exception in a world pointer listener: ") + ex.what());
        }
    }
}

void EventSystem::PointerDown(Vec2 p) {
    down_ = true;
    worldDragging_ = false;
    lastPosition_ = p;
    // Each press starts from a fresh record, so drag and click state from the previous one cannot
    // leak in. World() also reads the press position from here, so it must be set before the Down
    // event.
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = p;
    GameObject* hit = RaycastTop(p);
    data_.pointerCurrentRaycast = hit;
    // Fixes the route for the whole gesture: a drag begun on the world stays there even when it
    // passes over interface elements.
    pressTakenByUi_ = hit != nullptr;
    if (!hit) {
        press_.Reset();
        drag_.Reset();
        SetSelected(nullptr);
        World(WorldPointerEvent::Phase::Down, p);
        return;
    }
    // A press elsewhere ends the selection (an input field being edited ends its edit).
    if (HandlerAbove<ISelectHandler>(hit) != selected()) SetSelected(nullptr);
    data_.eligibleForClick = true;
    GameObject* press = HandlerAbove<IPointerDownHandler>(hit);
    // The click handler stands in as the press target when nothing handles pointer down, so an
    // object that handles only clicks can still be clicked.
    GameObject* clickTarget = HandlerAbove<IPointerClickHandler>(hit);
    if (press) {
        data_.pointerPress = press;
        Tell<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    } else {
        press = clickTarget;
    }
    press_ = Ref<GameObject>(press);
    data_.pointerPress = press;
    // The drag target is chosen at press time, but only gets the potential-drag call now;
    // OnBeginDrag waits for the threshold.
    GameObject* drag = HandlerAbove<IDragHandler>(hit);
    drag_ = Ref<GameObject>(drag);
    data_.pointerDrag = drag;
    if (drag)
        Tell<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::PointerMove(Vec2 p) {
    if (!down_) {
        lastPosition_ = p;
        return;
    }
    data_.delta = p - lastPosition_;
    data_.position = p;
    lastPosition_ = p;
    // Straight-line distance from the press, not path length: a move by (3, 4) gives 5, below the
    // default threshold of 10. Once a drag has begun, returning to the start does not end it.
    float moved = (p - data_.pressPosition).Length();
    if (!pressTakenByUi_) {
        if (!worldDragging_ && moved >= dragThreshold_) {
            worldDragging_ = true;
            World(WorldPointerEvent::Phase::BeginDrag, p);
        }
        if (worldDragging_) World(WorldPointerEvent::Phase::Drag, p);
        return;
    }
    GameObject* drag = drag_.Get();
    // Without a drag target, movement is ignored and does not cancel the click, however far the
    // pointer travels.
    if (!drag) return;
    data_.pointerCurrentRaycast = RaycastTop(p);
    if (!data_.dragging && moved >= dragThreshold_) {
        data_.dragging = true;
        Tell<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // A drag of something else cancels the press: no click follows.
        if (GameObject* press = press_.Get(); press && press != drag) {
            Tell<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            press_.Reset();
            data_.pointerPress = nullptr;
        }
    }
    // The reference is tested again because the begin-drag handler may have destroyed the object.
    // The move that begins a drag also delivers its first OnDrag.
    if (data_.dragging && drag_) Tell<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(Vec2 p) {
    if (!down_) return;
    // A release at a new position is first played as a move, while down_ is still true. With a
    // threshold of 10, a press at (0, 0) released at (12, 0) on the world thus ends as a drag, not
    // a click.
    if (p != lastPosition_) PointerMove(p);
    down_ = false;
    data_.position = p;
    if (!pressTakenByUi_) {
        World(WorldPointerEvent::Phase::Up, p);
        if (worldDragging_)
            World(WorldPointerEvent::Phase::EndDrag, p);
        else
            World(WorldPointerEvent::Phase::Click, p);
        worldDragging_ = false;
        return;
    }
    GameObject* hit = RaycastTop(p);
    data_.pointerCurrentRaycast = hit;
    GameObject* press = press_.Get();
    if (press) Tell<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = HandlerAbove<IPointerClickHandler>(hit);
    // A click needs the release's nearest click handler to be the pressed object itself. Drop is
    // tried only when no click results.
    if (press && press == clickTarget && data_.eligibleForClick) {
        Tell<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (hit && data_.dragging) {
        if (GameObject* drop = HandlerAbove<IDropHandler>(hit))
            Tell<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(data_); });
    }
    // The drag end comes after any drop, and is sent even if the release hit nothing.
    if (data_.dragging && drag_)
        Tell<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    data_.dragging = false;
    press_.Reset();
    drag_.Reset();
}

void EventSystem::ProcessFrame() {
    auto* in = input::InputSystem::Current();
    if (!in) return;
    // Events run in arrival order and the selection is read anew for each key, so a press that
    // changes it affects text later in the same frame.
    for (const input::InputEvent& e : in->FrameEvents()) {
        switch (e.type) {
            case input::InputEvent::Type::PointerDown:
                PointerDown(e.position);
                break;
            case input::InputEvent::Type::PointerMove:
                PointerMove(e.position);
                break;
            case input::InputEvent::Type::PointerUp:
                PointerUp(e.position);
                break;
            case input::InputEvent::Type::KeyDown:
                if (GameObject* s = selected())
                    Tell<IKeyboardHandler>(s, [&](IKeyboardHandler& h) { h.OnKeyDown(e.key, e.repeat); });
                break;
            case input::InputEvent::Type::Text:
                if (GameObject* s = selected())
                    Tell<IKeyboardHandler>(s, [&](IKeyboardHandler& h) { h.OnTextInput(e.text); });
                break;
            default:
                break;
        }
    }
}

}  // namespace engine::ui
