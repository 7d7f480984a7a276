#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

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
    // The texture for `renderer` (the live one), made on first use; null when it cannot be made.
    SDL_Texture* Texture(SDL_Renderer* renderer);

    // Called by the renderer: textures made for an older renderer are not used again.
    static void RendererStarted(SDL_Renderer* renderer);
    static void RendererStopped();
    // How many textures were made so far (the benchmark shows that unchanged frames make none).
    static uint64_t TexturesMade();

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t textureGeneration_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render
