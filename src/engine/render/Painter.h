#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Colors.h"
#include "engine/render/Rect.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Vertex;

// Draws into the renderer's target in screen pixels (origin bottom-left, y up): textured
// or plain quads and triangle lists with per-vertex colours, additive passes for colours
// above 1, and one clip rectangle at a time. World and interface drawing both go through it.
// What lies wholly outside the clip (or the screen) is dropped before SDL sees it.
namespace engine::render {

class Bitmap;

struct Vertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // texture fractions, v = 0 at the top of the bitmap
    Color color;
};

class Painter {
  public:
    // `target` is the surface a software renderer draws into, when the caller has it: blended
    // copies are then made straight into its pixels, with SDL's own arithmetic.
    Painter(SDL_Renderer* renderer, int width, int height, SDL_Surface* target = nullptr);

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

    // One call made to SDL's renderer: a copy of a texture, a filled rectangle or a triangle
    // list, with the state it was made in.
    struct Call {
        enum class Kind { Copy, Fill, Geometry } kind = Kind::Fill;
        SDL_Texture* texture = nullptr;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        float x = 0, y = 0, w = 0, h = 0;  // target, SDL's pixels (y down)
        uint8_t r = 255, g = 255, b = 255, a = 255;
        int blendMode = 0;  // SDL's blend mode
        int flip = 0;
        bool clipped = false;
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
        std::vector<Vertex> vertices;  // geometry, already in SDL's pixels, colours clamped
        std::vector<int> indices;
    };
    // While a log is set, every painter appends the calls it makes to SDL to it (the
    // benchmark replays a frame's calls to time what SDL's own drawing costs).
    static void SetCallLog(std::vector<Call>* log);
    // Makes the logged calls again on `renderer`, in order.
    static void Replay(SDL_Renderer* renderer, const std::vector<Call>& calls);

  private:
    // Upright rectangles go through the renderer's copy and fill, much faster than triangles
    // in the software renderer; answers false for other shapes.
    bool Blit(Bitmap* bitmap, const Vec2 (&corners)[4], Rect uv, Color tint, bool additive);

    // A stretched copy that reaches past the target's edge, on the software renderer, as the
    // copy of the part of it on the target; false when SDL is to make the call itself.
    bool StretchedCopy(Bitmap& bitmap, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                       Rgba8 colour, int blendMode);
    // A blended or added copy (one to one, or a nearest-pixel stretch, flipped as SDL's
    // `SDL_RendererFlip` asks) made straight into the target's pixels; false when SDL is to
    // make the call.
    bool DirectCopy(Bitmap& bitmap, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                    Rgba8 colour, bool additive, int flip = 0);
    // Two textured triangles of one colour that make an upright rectangle, which SDL's software
    // renderer draws as a (flipped) copy, drawn as that copy; false when SDL is to draw them.
    bool CopiedRectangle(Bitmap& bitmap, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                         const int* indices, int indexCount, bool additive);
    // Textured triangles blended straight into the target's pixels, as SDL's software renderer
    // draws them; false when SDL is to draw them.
    bool DirectTriangles(Bitmap& bitmap, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                         const int* indices, int indexCount, bool additive);
    // Whether a target rectangle in SDL's pixels (y down) can touch the drawable area.
    bool Visible(float x, float y, float w, float h) const;
    // Fills an upright opaque rectangle given as two triangles; false for other shapes.
    bool OpaqueRectangle(const Vertex* v, int count, const int* indices, int indexCount);
    void Log(Call call) const;
    // A filled rectangle in SDL's pixels (y down), with SDL's blend mode.
    void Fill(const SDL_FRect& dst, Rgba8 colour, int blendMode);

    SDL_Renderer* renderer_;
    int width_, height_;
    std::optional<Rect> clip_;
    int areaX0_ = 0, areaY0_ = 0, areaX1_ = 0, areaY1_ = 0;  // screen and clip, SDL's pixels
    bool clipSet_ = false;
    bool software_ = false;          // SDL's software renderer draws the target
    SDL_Surface* target_ = nullptr;  // its surface, when copies may be made into it directly
    uint64_t drawCalls_ = 0;
};

}  // namespace engine::render
