#pragma once

#include <cstdint>
#include <optional>

#include "engine/Math.h"
#include "engine/render/Rect.h"

struct SDL_Renderer;

// Draws into the renderer's target in screen pixels (origin bottom-left, y up): textured
// or plain quads and triangle lists with per-vertex colours, additive passes for colours
// above 1, and one clip rectangle at a time. World and interface drawing both go through it.
namespace engine::render {

class Bitmap;

struct Vertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // texture fractions, v = 0 at the top of the bitmap
    Color color;
};

class Painter {
  public:
    Painter(SDL_Renderer* renderer, int width, int height);

    SDL_Renderer* sdl() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(Color color);
    // Limits drawing to a screen rectangle; nothing turns the limit off.
    void SetClip(std::optional<Rect> clip);
    const std::optional<Rect>& clip() const { return clip_; }

    // A quad with corners bottom-left, bottom-right, top-right, top-left; `uv` is the part of
    // the bitmap (fractions, y down from its top). A null bitmap draws plain colour. Tint
    // channels above 1 brighten the picture with additive passes.
    void Quad(Bitmap* bitmap, const Vec2 (&corners)[4], Rect uv, Color tint);
    // Indexed triangles; colours are clamped to 0..1.
    void Triangles(Bitmap* bitmap, const Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, bool additive = false);
    uint64_t drawCalls() const { return drawCalls_; }

  private:
    // Upright rectangles go through the renderer's copy and fill, much faster than triangles
    // in the software renderer; answers false for other shapes.
    bool Blit(Bitmap* bitmap, const Vec2 (&corners)[4], Rect uv, Color tint, bool additive);

    SDL_Renderer* renderer_;
    int width_, height_;
    std::optional<Rect> clip_;
    uint64_t drawCalls_ = 0;
};

}  // namespace engine::render
