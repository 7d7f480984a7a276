/*
 * Keeps one record of the requested window mode, windowed size and vertical sync, and passes each
 * request on to SDL when a window or renderer is attached. The setters write the record before
 * they call SDL, so the getters answer with the request even where SDL refuses it; a refusal is
 * only logged.
 */
#include "engine/platform/Display.h"

#include <SDL.h>

#include <string>

#include "engine/Log.h"
#include "engine/Statics.h"

namespace engine::Display {
namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    WindowMode mode = WindowMode::Windowed;
    ScreenSize windowed{};
    int vSync = 0;
};

State& S() {
    static State s;
    static const StartValues localStartValues{s};
    return s;
}

void LogSdlFailure(const char* what) {
    LogError(std::string("Display: cannot ") + what + ": " + SDL_GetError());
}

}  // namespace

void SetFullScreen() {
    State& s = S();
    s.mode = WindowMode::FullScreen;
    if (s.window && SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogSdlFailure("switch to full screen");
}

void SetWindowed(int width, int height) {
    State& s = S();
    s.mode = WindowMode::Windowed;
    s.windowed = {width, height};
    if (!s.window) return;
    if (SDL_SetWindowFullscreen(s.window, 0) != 0) LogSdlFailure("leave full screen");
    SDL_SetWindowSize(s.window, width, height);
    SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SetVSyncCount(int count) {
    State& s = S();
    // SDL's switch is on or off, so a count of 2 is kept and read back as 1, and a negative one as
    // 0.
    s.vSync = count > 0 ? 1 : 0;
    if (s.renderer && SDL_RenderSetVSync(s.renderer, s.vSync) != 0) LogSdlFailure("set the vertical sync");
}

WindowMode windowMode() {
    return S().mode;
}

ScreenSize windowedSize() {
    return S().windowed;
}

int vSyncCount() {
    return S().vSync;
}

void UseWindow(SDL_Window* window, SDL_Renderer* renderer, ScreenSize size) {
    State& s = S();
    // The whole record starts afresh: a mode or sync count asked for before this call is
    // forgotten, not applied to the new window.
    s = State{};
    s.window = window;
    s.renderer = renderer;
    s.windowed = size;
}

}  // namespace engine::Display
