/*
 * Holds a picture in memory and makes SDL textures from it on demand, keeping one of the whole
 * picture and up to two of stretched parts. A generation number, raised whenever a renderer starts
 * or stops, ties each texture to its renderer. A texture is used or destroyed only while its
 * number is the current one, because SDL frees a renderer's textures together with the renderer.
 * No texture is made until RendererStarted has named the live renderer.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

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
        // The conversion makes a new surface, so the one handed over is freed here. If it fails,
        // surface_ stays null and the size 0 × 0, and both texture methods return null.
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
    for (const Stretched& s : stretched_)
        if (s.texture && gLive && s.generation == gGeneration) SDL_DestroyTexture(s.texture);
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

const Bitmap::Area& Bitmap::seen() {
    Area& rect = seen_;
    if (rect.w >= 0) return rect;
    // Replaces the width of -1 before the scan, so a wholly clear picture is remembered as empty
    // and not scanned again.
    rect = {0, 0, 0, 0};
    // A surface that needs locking is not read here; the whole picture is reported instead, which
    // is larger than need be but still holds every visible pixel.
    if (!surface_ || SDL_MUSTLOCK(surface_)) {
        if (surface_) rect = {0, 0, width_, height_};
        return rect;
    }
    // The box starts inside out, and x1 and y1 lie one past the last visible pixel: visible
    // columns 3 to 7 give x0 = 3, x1 = 8 and a width of 5. If no pixel is visible, x1 stays 0 and
    // the area stays empty.
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface_->pitch);
        for (int x = 0; x < width_; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
    }
    if (x1 > x0 && y1 > y0) rect = {x0, y0, x1 - x0, y1 - y0};
    return rect;
}

SDL_Texture* Bitmap::StretchedPart(SDL_Renderer* renderer, const SDL_Rect& src, int width, int height,
                                   const SDL_Rect& part) {
    if (!surface_ || SDL_MUSTLOCK(surface_) || !renderer || renderer != gLive || width <= 0 || height <= 0 ||
        part.w <= 0 || part.h <= 0)
        return nullptr;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > width_ ||
        src.y + src.h > height_)
        return nullptr;
    const int key[10] = {src.x, src.y, src.w, src.h, width, height, part.x, part.y, part.w, part.h};
    for (Stretched& kept : stretched_)
        if (kept.texture && kept.generation == gGeneration && std::equal(key, key + 10, kept.key)) {
            kept.lastUse = ++stretchUses_;
            return kept.texture;
        }
    // Gives up the slot used longer ago; an unused one has lastUse 0 and goes first. Its texture
    // is written over when the new part has the same size (key[8] and key[9]), so a moving camera
    // need not make a texture each time.
    Stretched& s = stretched_[0].lastUse <= stretched_[1].lastUse ? stretched_[0] : stretched_[1];
    if (s.texture && s.generation == gGeneration && (part.w != s.key[8] || part.h != s.key[9])) {
        SDL_DestroyTexture(s.texture);
        s.texture = nullptr;
    }
    if (s.generation != gGeneration) s.texture = nullptr;  // made for a renderer that is gone
    if (!s.texture) {
        s.texture = SDL_CreateTexture(renderer, surface_->format->format, SDL_TEXTUREACCESS_STREAMING, part.w,
                                      part.h);
        s.generation = gGeneration;
        if (!s.texture) return nullptr;
        ++gTexturesMade;
    }
    s.lastUse = ++stretchUses_;
    // A key of -1 matches no request, since src.x is at least 0. If the lock below fails, the slot
    // therefore cannot pass for a finished part.
    std::fill(s.key, s.key + 10, -1);  // stretched again below
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    // SDL's nearest-pixel stretch: 16.16 fixed-point steps, each sample taken at the middle
    // of its step, counted from the stretched picture's corner.
    const auto incX = static_cast<Uint32>((src.w << 16) / width),
               incY = static_cast<Uint32>((src.h << 16) / height);
    // A source 4 pixels wide stretched to 8 has a step of 0x8000, half a pixel, and starts at
    // 0x4000, so the columns read are 0, 0, 1, 1, 2, 2, 3, 3. Starting part.x steps further on
    // makes a part match the same pixels of the whole stretch: part.x = 2 starts at 0x14000,
    // column 1.
    const Uint32 startX = incX / 2 + static_cast<Uint32>(part.x) * incX;
    const auto* from = static_cast<const Uint8*>(surface_->pixels);
    for (int j = 0; j < part.h; ++j) {
        const Uint32 posY = incY / 2 + static_cast<Uint32>(part.y + j) * incY;
        const auto* row = reinterpret_cast<const Uint32*>(
                              from + static_cast<ptrdiff_t>(src.y + (posY >> 16)) * surface_->pitch) +
                          src.x;
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(j) * pitch);
        Uint32 posX = startX;
        for (int i = 0; i < part.w; ++i, posX += incX) out[i] = row[posX >> 16];
    }
    SDL_UnlockTexture(s.texture);
    std::memcpy(s.key, key, sizeof key);
    return s.texture;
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
