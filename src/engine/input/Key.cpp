/*
 * Converts between key codes and their text names through one table indexed by the enum's value,
 * so both directions agree.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine::input {
namespace {
// The order must follow the Key enum, because a name's place is its key's value: "a" stands at 1,
// which is Key::A. The array's size is Key::Count, so a key added without a name shifts nothing
// visibly but leaves an empty string at the end.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6", "keypad 7", "keypad 8",
    "keypad 9",
    "keypad enter", "keypad period", "keypad plus", "keypad minus", "keypad multiply", "keypad divide",
    "return", "backspace", "delete", "tab", "escape", "space",
    "comma", "minus", "period", "equals", "slash", "backslash", "left bracket", "right bracket", "semicolon",
    "quote", "backquote",
    "up", "down", "left", "right", "home", "end", "page up", "page down", "insert",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
}  // namespace

// Key::Count and values outside the enum give an empty name.
std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(Key::Count) ? kNames[i] : std::string_view{};
}

Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

}  // namespace engine::input
