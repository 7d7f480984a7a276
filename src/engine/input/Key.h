#pragma once

#include <string_view>

// Keyboard keys by their meaning on a US layout, independent of SDL. The main-row digits
// are Alpha0..Alpha9; the keypad has its own codes.
namespace engine::input {

enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPeriod, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide,
    Return, Backspace, Delete, Tab, Escape, Space,
    Comma, Minus, Period, Equals, Slash, Backslash, LeftBracket, RightBracket, Semicolon, Quote, BackQuote,
    UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown, Insert,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "a", "0", "keypad enter", "return", "escape", "up", "backquote", ...; "" for None.
std::string_view KeyName(Key key);
// The key of a name given by KeyName; Key::None when unknown.
Key KeyFromName(std::string_view name);

}  // namespace engine::input
