/*
 * Translates SDL window events into the engine's InputEvents and pushes them to the current
 * InputSystem. Translate chooses by event type; pointer events pass through ToScreen for their
 * coordinates and key events through FromSdl for their code. No state is kept between calls, so
 * each event is handled on its own, and one that is recognised counts as handled even when nothing
 * is queued for it.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/input/InputSystem.h"

namespace engine::input {
namespace {

// Letters, digits and F1 to F12 run consecutively both in SDL and in Key, so an offset carries
// over: SDLK_c is SDLK_a + 2 and becomes Key::A + 2, which is Key::C. Reordering those runs in the
// enum breaks this.
Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    // The keypad digits are listed one by one since SDL puts 0 after 9 while Key puts it before 1.
    switch (k) {
        case SDLK_KP_0:
            return Key::Keypad0;
        case SDLK_KP_1:
            return Key::Keypad1;
        case SDLK_KP_2:
            return Key::Keypad2;
        case SDLK_KP_3:
            return Key::Keypad3;
        case SDLK_KP_4:
            return Key::Keypad4;
        case SDLK_KP_5:
            return Key::Keypad5;
        case SDLK_KP_6:
            return Key::Keypad6;
        case SDLK_KP_7:
            return Key::Keypad7;
        case SDLK_KP_8:
            return Key::Keypad8;
        case SDLK_KP_9:
            return Key::Keypad9;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_KP_PERIOD:
            return Key::KeypadPeriod;
        case SDLK_KP_PLUS:
            return Key::KeypadPlus;
        case SDLK_KP_MINUS:
            return Key::KeypadMinus;
        case SDLK_KP_MULTIPLY:
            return Key::KeypadMultiply;
        case SDLK_KP_DIVIDE:
            return Key::KeypadDivide;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_BACKSLASH:
            return Key::Backslash;
        case SDLK_LEFTBRACKET:
            return Key::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return Key::RightBracket;
        case SDLK_SEMICOLON:
            return Key::Semicolon;
        case SDLK_QUOTE:
            return Key::Quote;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// Scales window points to output pixels and flips y. In an 800 × 600 window with a 1600 × 1200
// output, the point (0, 0) becomes (1, 1199).
Vec2 ToScreen(int x, int y, SDL_Window* window, SDL_Renderer* renderer) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // Without a renderer, or when its size can't be read, the window's own size is used and the
    // scale is 1.
    if (!renderer || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) {
        ow = ww;
        oh = wh;
    }
    // A window of zero width or height would divide by zero, so its scale falls back to 1.
    float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    // Pixel centres, y flipped so that the origin is the bottom-left corner.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(oh) - (static_cast<float>(y) + 0.5f) * sy};
}

}  // namespace

bool SdlInput::Translate(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer) {
    InputSystem* in = InputSystem::Current();
    auto push = [&](InputEvent ev) {
        // With no input system running the event is dropped, yet the answer is still true.
        if (in) in->Push(std::move(ev));
        return true;
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons are recognised but queue nothing.
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            return push(InputEvent::Down(ToScreen(e.button.x, e.button.y, window, renderer)));
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            return push(InputEvent::Up(ToScreen(e.button.x, e.button.y, window, renderer)));
        case SDL_MOUSEMOTION:
            return push(InputEvent::Move(ToScreen(e.motion.x, e.motion.y, window, renderer)));
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // The count is asked of SDL when the event is handled; the event itself tells of one
            // finger only.
            int fingers = SDL_GetNumTouchFingers(e.tfinger.touchId);
            return push(InputEvent::Fingers(fingers));
        }
        case SDL_KEYDOWN: {
            Key k = FromSdl(e.key.keysym.sym);
            // A key without a Key code is swallowed here: true is returned and nothing is queued.
            if (k == Key::None) return true;
            return push(InputEvent::KeyPress(k, e.key.repeat != 0));
        }
        case SDL_KEYUP: {
            Key k = FromSdl(e.key.keysym.sym);
            if (k == Key::None) return true;
            return push(InputEvent::KeyRelease(k));
        }
        case SDL_TEXTINPUT:
            return push(InputEvent::Typed(e.text.text));
        default:
            return false;
    }
}

}  // namespace engine::input
