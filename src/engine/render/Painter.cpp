#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Colors.h"

namespace engine::render {

Painter::Painter(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {}

void Painter::Clear(Color color) {
    Rgba8 c = ToRgba8(color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    if (clip_) SetClip(clip_);
}

void Painter::SetClip(std::optional<Rect> clip) {
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int y0 = static_cast<int>(std::floor(clip->y)), y1 = static_cast<int>(std::ceil(clip->yMax()));
    SDL_Rect r{x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // an empty clip draws nothing
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::Triangles(Bitmap* bitmap, const Vertex* v, int count, const int* indices, int indexCount,
                        bool additive) {
    if (count <= 0) return;
    static thread_local std::vector<SDL_Vertex> sv;
    sv.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Rgba8 c = ToRgba8(v[i].color);
        sv[i].position = {v[i].position.x, static_cast<float>(height_) - v[i].position.y};
        sv[i].color = {c.r, c.g, c.b, c.a};
        sv[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    SDL_Texture* tex = bitmap ? bitmap->Texture(renderer_) : nullptr;
    SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, tex, sv.data(), count, indices, indexCount);
    ++drawCalls_;
}

bool Painter::Blit(Bitmap* bitmap, const Vec2 (&c)[4], Rect uv, Color tint, bool additive) {
    // Only upright rectangles: bottom-left, bottom-right, top-right, top-left.
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
    if (c[1].x <= c[0].x || c[3].y <= c[0].y) return false;
    Rgba8 col = ToRgba8(tint);
    SDL_FRect dst{c[0].x, static_cast<float>(height_) - c[3].y, c[1].x - c[0].x, c[3].y - c[0].y};
    SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (!bitmap) {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++drawCalls_;
        return true;
    }
    SDL_Texture* tex = bitmap->Texture(renderer_);
    if (!tex) return true;
    int flip = SDL_FLIP_NONE;
    if (uv.width < 0) {
        uv.x += uv.width;
        uv.width = -uv.width;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (uv.height < 0) {
        uv.y += uv.height;
        uv.height = -uv.height;
        flip |= SDL_FLIP_VERTICAL;
    }
    const float w = static_cast<float>(bitmap->width()), h = static_cast<float>(bitmap->height());
    SDL_Rect src{static_cast<int>(std::lround(uv.x * w)), static_cast<int>(std::lround(uv.y * h)),
                 static_cast<int>(std::lround(uv.width * w)), static_cast<int>(std::lround(uv.height * h))};
    if (src.w <= 0 || src.h <= 0) return true;
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
    return true;
}

void Painter::Quad(Bitmap* bitmap, const Vec2 (&c)[4], Rect uv, Color tint) {
    if (tint.a <= 0) return;
    Color clamped{std::min(tint.r, 1.0f), std::min(tint.g, 1.0f), std::min(tint.b, 1.0f),
                  std::min(tint.a, 1.0f)};
    if (Blit(bitmap, c, uv, clamped, false)) {
        float extraBlit = std::max({tint.r, tint.g, tint.b}) - 1.0f;
        for (int pass = 0; pass < 3 && extraBlit > 0; ++pass, extraBlit -= 1.0f) {
            auto over = [&](float ch) {
                return std::clamp(ch - 1.0f - static_cast<float>(pass), 0.0f, 1.0f);
            };
            Blit(bitmap, c, uv, {over(tint.r), over(tint.g), over(tint.b), clamped.a}, true);
        }
        return;
    }
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    Color base{std::min(tint.r, 1.0f), std::min(tint.g, 1.0f), std::min(tint.b, 1.0f),
               std::min(tint.a, 1.0f)};
    Vertex q[4] = {
        {c[0], {u0, v1}, base}, {c[1], {u1, v1}, base}, {c[2], {u1, v0}, base}, {c[3], {u0, v0}, base}};
    Triangles(bitmap, q, 4, kIdx, 6);
    // Colour values above 1 (a hit flash of (10, 0, 0)) add the picture again, up to three times.
    float extra = std::max({tint.r, tint.g, tint.b}) - 1.0f;
    for (int pass = 0; pass < 3 && extra > 0; ++pass, extra -= 1.0f) {
        auto over = [&](float ch) { return std::clamp(ch - 1.0f - static_cast<float>(pass), 0.0f, 1.0f); };
        Color add{over(tint.r), over(tint.g), over(tint.b), base.a};
        for (Vertex& vx : q) vx.color = add;
        Triangles(bitmap, q, 4, kIdx, 6, true);
    }
}

}  // namespace engine::render
