#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/input/Key.h"

// One thing the player did, as the platform (or a script) reports it. Positions are screen
// pixels with the origin at the bottom-left corner and y pointing up.
namespace engine::input {

struct InputEvent {
    enum class Type {
        PointerDown,  // the primary pointer (mouse button or first finger) went down at `position`
        PointerMove,  // it moved to `position` (down or not)
        PointerUp,    // it was released at `position`
        Touches,      // the number of fingers on the screen is now `count`
        KeyDown,      // `key` went down (`repeat` for the keyboard's auto-repeat)
        KeyUp,
        Text,  // `text` was typed (UTF-8)
    };
    Type type = Type::PointerMove;
    Vec2 position{};
    Key key = Key::None;
    bool repeat = false;
    int count = 0;
    std::string text;

    static InputEvent At(Type t, Vec2 p) {
        InputEvent e;
        e.type = t;
        e.position = p;
        return e;
    }
    static InputEvent Down(Vec2 p) { return At(Type::PointerDown, p); }
    static InputEvent Move(Vec2 p) { return At(Type::PointerMove, p); }
    static InputEvent Up(Vec2 p) { return At(Type::PointerUp, p); }
    static InputEvent KeyPress(Key k, bool repeat = false) {
        InputEvent e;
        e.type = Type::KeyDown;
        e.key = k;
        e.repeat = repeat;
        return e;
    }
    static InputEvent KeyRelease(Key k) {
        InputEvent e;
        e.type = Type::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent Typed(std::string text) {
        InputEvent e;
        e.type = Type::Text;
        e.text = std::move(text);
        return e;
    }
    static InputEvent Fingers(int count) {
        InputEvent e;
        e.type = Type::Touches;
        e.count = count;
        return e;
    }
};

}  // namespace engine::input
