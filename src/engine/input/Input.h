#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/input/Key.h"

// What game code polls each frame: the pointer (mouse and touch as one primary pointer),
// the number of fingers, keys and typed text. Values describe the current frame's input
// (see InputSystem); all answer "nothing happened" when no input system runs. Screen
// positions are pixels from the bottom-left corner, y up.
namespace engine::input {

class Input {
  public:
    // Button 0 is the primary pointer; other buttons are never reported.
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down in this frame
    static bool GetMouseButtonUp(int button);    // was released in this frame
    static Vec3 mousePosition();                 // screen pixels, z = 0
    // Fingers on the screen; a held mouse button counts as one.
    static int touchCount();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();
    // Text typed in this frame (UTF-8).
    static std::string inputString();
};

}  // namespace engine::input
