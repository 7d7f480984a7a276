#pragma once

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

// Draws frames: every camera's world (by depth, renderers sorted as WorldRenderer says)
// and then the canvases over the whole screen. It draws into the window's renderer when it
// has one (the window presents the frame), or into an off-screen surface of the screen's
// size, which is how headless runs take screenshots. The screen size (Screen) follows the
// window's drawable size or the surface.
namespace engine::render {

struct RendererOptions {
    int width = 540, height = 960;           // the off-screen surface (ignored with a window)
    SDL_Renderer* windowRenderer = nullptr;  // not owned
};

class Renderer {
  public:
    explicit Renderer(RendererOptions options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current();

    // Draws the current scene now (the interface layout is brought up to date first).
    void DrawFrame();
    // Draws the current scene and writes it as a PNG file; false with `error` on failure.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Draws the current scene and answers a copy of its pixels (ARGB8888; the caller frees it).
    SDL_Surface* Capture();

    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return surface_ != nullptr; }
    SDL_Renderer* sdl() const { return renderer_; }
    uint64_t framesDrawn() const { return frames_; }
    // World renderers drawn in the last frame (after culling by the viewport test).
    size_t lastWorldCount() const { return lastWorld_; }

  private:
    void FollowScreenSize();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    bool ownsRenderer_ = false;
    int width_ = 0, height_ = 0;
    uint64_t frames_ = 0;
    size_t lastWorld_ = 0;
};

}  // namespace engine::render
