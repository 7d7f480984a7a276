#pragma once

#include <memory>
#include <string>

// The desktop window: an SDL2 window whose events feed the runtime (quit, focus, pause) and
// the input system (pointer, keys, typed text), and whose frame the renderer draws and the
// window presents once per frame, paced to the target frame rate. Headless runs have none.
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Runtime;

class SdlWindow {
  public:
    // Opens the window and hooks it into the runtime's frame; null with `error` set when
    // there is no display or SDL cannot start.
    static std::unique_ptr<SdlWindow> Open(Runtime& runtime, const std::string& title, int width, int height,
                                           std::string* error);
    ~SdlWindow();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SdlWindow() = default;
    void PumpEvents();
    void Present();
    void Pace();

    Runtime* runtime_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int hooks_[3] = {0, 0, 0};
    double frameStart_ = 0;
};

}  // namespace engine
