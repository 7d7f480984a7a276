#include "engine/render/Bitmap.h"

#include <SDL.h>

#include "engine/Statics.h"

namespace engine::render {
namespace {
uint64_t gGeneration = 0;
SDL_Renderer* gLive = nullptr;
uint64_t gTexturesMade = 0;
// The generation only grows: a bitmap must never take a texture of an earlier renderer for
// one of the live renderer.
const StartValues startValues{gTexturesMade};
}  // namespace

Bitmap::Bitmap(SDL_Surface* surface) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    surface_ = surface;
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Bitmap::~Bitmap() {
    if (texture_ && gLive && textureGeneration_ == gGeneration) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Bitmap::Texture(SDL_Renderer* renderer) {
    if (!surface_ || !renderer || renderer != gLive) return nullptr;
    if (texture_ && textureGeneration_ == gGeneration) return texture_;
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    textureGeneration_ = gGeneration;
    if (texture_) ++gTexturesMade;
    return texture_;
}

void Bitmap::RendererStarted(SDL_Renderer* renderer) {
    ++gGeneration;
    gLive = renderer;
}

void Bitmap::RendererStopped() {
    ++gGeneration;
    gLive = nullptr;
}

uint64_t Bitmap::TexturesMade() {
    return gTexturesMade;
}

}  // namespace engine::render
