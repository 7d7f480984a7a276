#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

// Draws frames: every camera's world (by depth, renderers sorted as WorldRenderer says)
// and then the canvases over the whole screen. It draws into the window's renderer when it
// has one (the window presents the frame), or into an off-screen surface of the screen's
// size, which is how headless runs take screenshots. The screen size (Screen) follows the
// window's drawable size or the surface.
namespace engine::render {

class WorldRenderer;

// A world renderer with what it sorts by: its group's order (its own without a group), the
// group, its own order, the nearer objects last (-z), then the older renderers first. The
// creation index is unique, so no two renderers tie and there is one drawing order whatever
// the sort.
struct DrawItem {
    int primary = 0;
    uint64_t group = 0;
    int inner = 0;
    float negZ = 0;
    uint64_t created = 0;
    WorldRenderer* r = nullptr;
    int layer = 0;
    size_t lastPlace = 0;  // its place in the last frame's order, or kNewDrawItem
};
inline constexpr size_t kNewDrawItem = SIZE_MAX;
bool DrawsBefore(const DrawItem& a, const DrawItem& b);

// Puts `items` in drawing order. The order barely changes from one frame to the next, so the
// items drawn last frame are put back in the order they had (`lastPlace`, below `lastCount`),
// the few that moved are slid into place, and those new this frame are sorted on their own
// and merged in. Too many moves, or two items claiming one place, and it sorts them all.
void ArrangeDrawOrder(std::vector<DrawItem>& items, size_t lastCount);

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
    std::vector<DrawItem> order_;  // the world's renderers in the last frame's drawing order
    uint64_t orderStamp_ = 0;      // the stamp the renderers were given with their places

};

}  // namespace engine::render
