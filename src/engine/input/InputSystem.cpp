/*
 * Turns events pushed at any moment into input that holds still for a whole frame. Push only
 * queues; BeginFrame clears the one-frame flags, then applies queued events in order and moves
 * each one to frame_. Held keys, pointer position and finger count carry over from frame to frame.
 */
#include "engine/input/InputSystem.h"

#include <cassert>

#include "engine/Runtime.h"

namespace engine::input {
namespace {
InputSystem* gCurrent = nullptr;
}

InputSystem::InputSystem(Runtime& runtime) : runtime_(&runtime) {
    assert(!gCurrent && "one input system at a time");
    gCurrent = this;
    hook_ = runtime.AddHook(FramePhase::BeginFrame, [this] { BeginFrame(); });
}

InputSystem::~InputSystem() {
    // The hook is removed only while the same runtime is still current, so runtime_ is not
    // dereferenced otherwise.
    if (Runtime::Current() == runtime_) runtime_->RemoveHook(hook_);
    gCurrent = nullptr;
}

InputSystem* InputSystem::Current() {
    return gCurrent;
}

void InputSystem::Push(InputEvent event) {
    queue_.push_back(std::move(event));
}

int InputSystem::touchCount() const {
    if (fingers_ > 0) return fingers_;
    return held_ ? 1 : 0;
}

void InputSystem::BeginFrame() {
    frame_.clear();
    pressed_ = released_ = false;
    keysDown_.reset();
    keysUp_.reset();
    typed_.clear();
    while (!queue_.empty()) {
        InputEvent& e = queue_.front();
        // A second change of the pointer's button in one frame waits for the next frame.
        if (e.type == InputEvent::Type::PointerDown && released_) break;
        // Everything behind the waiting event stays queued too, which keeps the order: Down, Up,
        // Text gives a press in one frame, then the release and the text in the next.
        if (e.type == InputEvent::Type::PointerUp && pressed_) break;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (!held_) pressed_ = true;
                held_ = true;
                position_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                if (held_) released_ = true;
                held_ = false;
                position_ = e.position;
                break;
            case InputEvent::Type::PointerMove:
                position_ = e.position;
                break;
            case InputEvent::Type::Touches:
                fingers_ = e.count;
                break;
            case InputEvent::Type::KeyDown:
                // Unlike the pointer, a key pressed and released within one frame sets both
                // keysDown_ and keysUp_ and ends up not held.
                if (!e.repeat && !keysHeld_[Index(e.key)]) keysDown_[Index(e.key)] = true;
                keysHeld_[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (keysHeld_[Index(e.key)]) keysUp_[Index(e.key)] = true;
                keysHeld_[Index(e.key)] = false;
                break;
            case InputEvent::Type::Text:
                typed_ += e.text;
                break;
        }
        // Moved only after the switch has read it, and before pop_front destroys the element e
        // refers to.
        frame_.push_back(std::move(e));
        queue_.pop_front();
    }
}

}  // namespace engine::input
