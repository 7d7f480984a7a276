#pragma once

#include <bitset>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

// The input of one run: the platform window and the scenario driver push events into a
// queue at any time; at the start of each frame (a BeginFrame hook) the queued events are
// applied as that frame's input, in order, and stay readable through Input and
// FrameEvents() until the next frame begins. A pointer that went down and up again before
// a frame began is spread over two frames (the release waits for the next frame), so a
// press is always seen as pressed in one frame and released in a later one.
namespace engine {
class Runtime;
}

namespace engine::input {

class InputSystem {
  public:
    // Installs the frame hook; one exists per runtime.
    explicit InputSystem(Runtime& runtime);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system of the running game, or null.
    static InputSystem* Current();

    // Queues an event; it takes effect at the start of the next frame.
    void Push(InputEvent event);
    size_t QueuedCount() const { return queue_.size(); }

    // The events applied in this frame, in the order they happened.
    const std::vector<InputEvent>& FrameEvents() const { return frame_; }

    // State after this frame's events (see Input for the meaning).
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    Vec2 pointerPosition() const { return position_; }
    int touchCount() const;
    bool KeyHeld(Key k) const { return keysHeld_[Index(k)]; }
    bool KeyDownThisFrame(Key k) const { return keysDown_[Index(k)]; }
    bool KeyUpThisFrame(Key k) const { return keysUp_[Index(k)]; }
    bool AnyKeyDownThisFrame() const { return keysDown_.any() || pressed_; }
    const std::string& typedText() const { return typed_; }

    // Applies queued events now (the frame hook calls this).
    void BeginFrame();

  private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }

    int hook_ = 0;
    Runtime* runtime_ = nullptr;
    std::deque<InputEvent> queue_;
    std::vector<InputEvent> frame_;
    bool held_ = false, pressed_ = false, released_ = false;
    Vec2 position_{};
    int fingers_ = 0;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld_, keysDown_, keysUp_;
    std::string typed_;
};

}  // namespace engine::input
