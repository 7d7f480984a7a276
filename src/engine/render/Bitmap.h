#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Rect;

// A picture in memory (an ARGB8888 SDL surface) and its texture for the live renderer,
// made on first use and made again after the renderer changed. Sprites, placeholders and
// rasterised labels are bitmaps; they are immutable once made, so copies of a component
// can share one.
namespace engine::render {

class Bitmap {
  public:
    // Takes ownership of the surface (converted to ARGB8888 when it has another format).
    explicit Bitmap(SDL_Surface* surface);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }
    // The smallest rectangle (pixels, y down) holding every pixel that is not wholly clear:
    // copies blend nothing outside it. Worked out on first use (the picture never changes).
    struct Area {
        int x = 0, y = 0, w = -1, h = 0;
    };
    const Area& seen();
    // The texture for `renderer` (the live one), made on first use; null when it cannot be made.
    SDL_Texture* Texture(SDL_Renderer* renderer);
    // The picture's `src` rectangle stretched to `width` x `height` pixels with SDL's
    // nearest-pixel sampling, but only the `part` of the stretched picture given (its
    // pixels, y down), as a texture for `renderer` of the part's size. The last parts asked
    // for are kept, so a still camera stretches nothing again. Null when it cannot be made.
    SDL_Texture* StretchedPart(SDL_Renderer* renderer, const SDL_Rect& src, int width, int height,
                               const SDL_Rect& part);

    // Called by the renderer: textures made for an older renderer are not used again.
    static void RendererStarted(SDL_Renderer* renderer);
    static void RendererStopped();
    // How many textures were made so far (the benchmark shows that unchanged frames make none).
    static uint64_t TexturesMade();

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t textureGeneration_ = 0;
    // The last two stretched parts (a background may be drawn twice a frame).
    struct Stretched {
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        uint64_t lastUse = 0;
        int key[10] = {};  // source, stretched size, part
    };
    Stretched stretched_[2];
    Area seen_;  // a negative width until worked out
    uint64_t stretchUses_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render
