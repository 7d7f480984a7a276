#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Statics.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Colors.h"

namespace engine::render {
namespace {
std::vector<Painter::Call>* gCallLog = nullptr;
const StartValues startValues{gCallLog};
// Stretched copies past the target's edge of at least this many pixels are stretched only
// where they are seen (256 x 256).
constexpr int64_t kStretchKeptFrom = 65536;
}  // namespace

Painter::Painter(SDL_Renderer* renderer, int width, int height, SDL_Surface* target)
    : renderer_(renderer), width_(width), height_(height), areaX1_(width), areaY1_(height) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                std::strcmp(info.name, "software") == 0;
    if (software_ && target && target->w == width && target->h == height && !SDL_MUSTLOCK(target) &&
        target->format->format == SDL_PIXELFORMAT_ARGB8888)
        target_ = target;
}

namespace {
Painter::Call RectCall(Painter::Call::Kind kind, const SDL_FRect& dst, Rgba8 col, int blendMode);
}  // namespace

void Painter::Clear(Color color) {
    Rgba8 c = ToRgba8(color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    clipSet_ = false;
    std::optional<Rect> keep = clip_;
    clip_.reset();
    // Logged as the opaque fill of the screen that sets the same pixels.
    if (gCallLog)
        Log(RectCall(Call::Kind::Fill, {0, 0, static_cast<float>(width_), static_cast<float>(height_)},
                     {c.r, c.g, c.b, 255}, SDL_BLENDMODE_NONE));
    if (keep) SetClip(keep);
}

void Painter::SetClip(std::optional<Rect> clip) {
    // The walk sets the clip before every object; SDL hears only of changes.
    if (clipSet_ && clip == clip_) return;
    clip_ = clip;
    clipSet_ = true;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        areaX0_ = areaY0_ = 0;
        areaX1_ = width_;
        areaY1_ = height_;
        return;
    }
    int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int y0 = static_cast<int>(std::floor(clip->y)), y1 = static_cast<int>(std::ceil(clip->yMax()));
    SDL_Rect r{x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // an empty clip draws nothing
    SDL_RenderSetClipRect(renderer_, &r);
    areaX0_ = std::max(r.x, 0);
    areaY0_ = std::max(r.y, 0);
    areaX1_ = std::min(r.x + r.w, width_);
    areaY1_ = std::min(r.y + r.h, height_);
}

bool Painter::Visible(float x, float y, float w, float h) const {
    // SDL truncates the corner and the size to whole pixels (at least one): a pixel of
    // margin on each side keeps every rectangle that could still touch the area.
    const float fx0 = static_cast<float>(areaX0_), fy0 = static_cast<float>(areaY0_);
    const float fx1 = static_cast<float>(areaX1_), fy1 = static_cast<float>(areaY1_);
    return x - 1 < fx1 && y - 1 < fy1 && x + std::max(w, 1.0f) + 1 > fx0 && y + std::max(h, 1.0f) + 1 > fy0;
}

namespace {
Painter::Call RectCall(Painter::Call::Kind kind, const SDL_FRect& dst, Rgba8 col, int blendMode) {
    Painter::Call call;
    call.kind = kind;
    call.x = dst.x;
    call.y = dst.y;
    call.w = dst.w;
    call.h = dst.h;
    call.r = col.r;
    call.g = col.g;
    call.b = col.b;
    call.a = col.a;
    call.blendMode = blendMode;
    return call;
}
}  // namespace

void Painter::SetCallLog(std::vector<Call>* log) {
    gCallLog = log;
}

void Painter::Log(Call call) const {
    if (!gCallLog) return;
    if (clip_) {
        SDL_Rect r;
        SDL_RenderGetClipRect(renderer_, &r);
        call.clipped = true;
        call.clipX = r.x;
        call.clipY = r.y;
        call.clipW = r.w;
        call.clipH = r.h;
    }
    gCallLog->push_back(std::move(call));
}

void Painter::Replay(SDL_Renderer* renderer, const std::vector<Call>& calls) {
    std::vector<SDL_Vertex> sv;
    const Call* last = nullptr;
    for (const Call& c : calls) {
        const bool sameClip = last && last->clipped == c.clipped &&
                              (!c.clipped || (last->clipX == c.clipX && last->clipY == c.clipY &&
                                              last->clipW == c.clipW && last->clipH == c.clipH));
        last = &c;
        if (!sameClip && c.clipped) {
            SDL_Rect r{c.clipX, c.clipY, c.clipW, c.clipH};
            SDL_RenderSetClipRect(renderer, &r);
        } else if (!sameClip) {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        const auto mode = static_cast<SDL_BlendMode>(c.blendMode);
        SDL_FRect dst{c.x, c.y, c.w, c.h};
        switch (c.kind) {
            case Call::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer, mode);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer, &dst);
                break;
            case Call::Kind::Copy: {
                SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
                SDL_SetTextureBlendMode(c.texture, mode);
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                if (c.flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(renderer, c.texture, &src, &dst);
                else
                    SDL_RenderCopyExF(renderer, c.texture, &src, &dst, 0, nullptr,
                                      static_cast<SDL_RendererFlip>(c.flip));
                break;
            }
            case Call::Kind::Geometry:
                sv.resize(c.vertices.size());
                for (size_t i = 0; i < sv.size(); ++i) {
                    const Vertex& v = c.vertices[i];
                    Rgba8 k = ToRgba8(v.color);
                    sv[i] = {{v.position.x, v.position.y}, {k.r, k.g, k.b, k.a}, {v.uv.x, v.uv.y}};
                }
                if (c.texture)
                    SDL_SetTextureBlendMode(c.texture, mode);
                else
                    SDL_SetRenderDrawBlendMode(renderer, mode);
                SDL_RenderGeometry(renderer, c.texture, sv.data(), static_cast<int>(sv.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool Painter::OpaqueRectangle(const Vertex* v, int count, const int* indices, int indexCount) {
    // An upright rectangle of one opaque colour (a bar), corners bottom-left, bottom-right,
    // top-right, top-left, cut along the diagonal from the first corner: SDL's triangles
    // fill exactly the pixels from the floor of each edge to the floor of the opposite one,
    // so one fill of those pixels draws the same picture at a fraction of the cost.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (count != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
    if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
        v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x ||
        v[1].position.x <= v[0].position.x || v[3].position.y <= v[0].position.y)
        return false;
    const Rgba8 c = ToRgba8(v[0].color);
    if (c.a != 255) return false;
    for (int i = 1; i < 4; ++i) {
        const Rgba8 k = ToRgba8(v[i].color);
        if (k.r != c.r || k.g != c.g || k.b != c.b || k.a != c.a) return false;
    }
    const float h = static_cast<float>(height_);
    const int x0 = static_cast<int>(std::floor(v[0].position.x)),
              x1 = static_cast<int>(std::floor(v[1].position.x));
    const int y0 = static_cast<int>(std::floor(h - v[3].position.y)),
              y1 = static_cast<int>(std::floor(h - v[0].position.y));
    if (x1 > x0 && y1 > y0) {
        Fill({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
              static_cast<float>(y1 - y0)},
             c, SDL_BLENDMODE_NONE);
    } else {
        ++drawCalls_;
    }
    return true;
}

void Painter::Fill(const SDL_FRect& dst, Rgba8 col, int blendMode) {
    if (gCallLog) Log(RectCall(Call::Kind::Fill, dst, col, blendMode));
    SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(blendMode));
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer_, &dst);
    ++drawCalls_;
}

void Painter::Triangles(Bitmap* bitmap, const Vertex* v, int count, const int* indices, int indexCount,
                        bool additive) {
    if (count <= 0) return;
    float lo[2] = {v[0].position.x, v[0].position.y}, hi[2] = {lo[0], lo[1]};
    for (int i = 1; i < count; ++i) {
        lo[0] = std::min(lo[0], v[i].position.x);
        lo[1] = std::min(lo[1], v[i].position.y);
        hi[0] = std::max(hi[0], v[i].position.x);
        hi[1] = std::max(hi[1], v[i].position.y);
    }
    const float top = static_cast<float>(height_) - hi[1];
    if (!Visible(lo[0], top, hi[0] - lo[0], hi[1] - lo[1])) return;
    if (!bitmap && !additive && OpaqueRectangle(v, count, indices, indexCount)) return;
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
    if (gCallLog) {
        Call call;
        call.kind = Call::Kind::Geometry;
        call.texture = tex;
        call.blendMode = mode;
        for (const SDL_Vertex& x : sv)
            call.vertices.push_back(
                {{x.position.x, x.position.y},
                 {x.tex_coord.x, x.tex_coord.y},
                 {x.color.r / 255.0f, x.color.g / 255.0f, x.color.b / 255.0f, x.color.a / 255.0f}});
        call.indices.assign(indices, indices + indexCount);
        Log(std::move(call));
    }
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
    if (!Visible(dst.x, dst.y, dst.w, dst.h)) return true;
    SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (!bitmap) {
        // An opaque colour covers what is under it: blending it would answer the colour itself.
        if (!additive && col.a == 255) mode = SDL_BLENDMODE_NONE;
        Fill(dst, col, mode);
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
    if (flip == SDL_FLIP_NONE && software_ && StretchedCopy(*bitmap, tex, src, dst, col, mode)) return true;
    const bool direct = flip == SDL_FLIP_NONE && mode == SDL_BLENDMODE_BLEND && target_;
    if (gCallLog) {
        Call call = RectCall(Call::Kind::Copy, dst, col, mode);
        call.texture = tex;
        call.srcX = src.x;
        call.srcY = src.y;
        call.srcW = src.w;
        call.srcH = src.h;
        call.flip = flip;
        Log(std::move(call));
    }
    ++drawCalls_;
    if (direct && DirectCopy(*bitmap, tex, src, dst, col)) return true;
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

bool Painter::StretchedCopy(Bitmap& bitmap, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                            Rgba8 col, int blendMode) {
    // SDL's software renderer stretches a copy that reaches past the target's edge into a
    // picture of the whole stretched size and copies that: a map background several screens
    // large is stretched whole every frame. The same nearest-pixel stretch of only the part
    // on the target, copied one to one, sets the same pixels. SDL takes the corner and the
    // size of the target rectangle truncated to whole pixels.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF || (src.w == w && src.h == h)) return false;
    if (x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_) return false;  // stretched onto the target
    SDL_ScaleMode scaleMode;
    Uint32 format = 0;
    if (SDL_GetTextureScaleMode(tex, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest ||
        SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 || !bitmap.surface() ||
        format != bitmap.surface()->format->format)
        return false;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of it on the target
    // A sprite that crosses the edge costs SDL little, and its part changes as it moves:
    // only a stretch well beyond the part seen is worth a picture kept for it.
    const int64_t stretched = int64_t{w} * h, seen = int64_t{x1 - x0} * (y1 - y0);
    if (stretched < kStretchKeptFrom || stretched < 2 * seen) return false;
    SDL_Texture* part = bitmap.StretchedPart(renderer_, src, w, h, {x0 - x, y0 - y, x1 - x0, y1 - y0});
    if (!part) return false;
    const SDL_Rect whole{0, 0, x1 - x0, y1 - y0};
    const SDL_FRect at{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                       static_cast<float>(y1 - y0)};
    if (gCallLog) {
        Call call = RectCall(Call::Kind::Copy, at, col, blendMode);
        call.texture = part;
        call.srcW = whole.w;
        call.srcH = whole.h;
        Log(std::move(call));
    }
    SDL_SetTextureBlendMode(part, static_cast<SDL_BlendMode>(blendMode));
    SDL_SetTextureColorMod(part, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(part, col.a);
    SDL_RenderCopyF(renderer_, part, &whole, &at);
    ++drawCalls_;
    return true;
}

namespace {

// SDL's blend of a picture without colour or alpha change, one to one: a clear pixel leaves
// the target, an opaque one replaces it, and the others mix each channel (the target's alpha
// too) as the sum of the two products shifted down by 8 bits.
void BlendPlain(const Uint32* from, Uint32* to, int count) {
    for (int i = 0; i < count; ++i) {
        const Uint32 s = from[i], a = s >> 24;
        if (a == 0) continue;
        if (a == 255) {
            to[i] = s;
            continue;
        }
        const Uint32 d = to[i], na = 255 - a;
        const auto mix = [&](int shift, Uint32 sc) {
            return (((sc * a) >> 8) + ((((d >> shift) & 255) * na) >> 8)) << shift;
        };
        to[i] = mix(24, 255) | mix(16, (s >> 16) & 255) | mix(8, (s >> 8) & 255) | mix(0, s & 255);
    }
}

// SDL's general blend: the colour and alpha changes applied first (a product divided by 255,
// each only when it is not 255), then the colour taken times its alpha, and the target's
// channel times what the alpha leaves, each divided by 255. `columns` are the picture's
// columns for the target's, `row` the picture's row.
void BlendGeneral(const Uint32* row, const int* columns, Uint32* to, int count, Rgba8 mod) {
    const bool colour = mod.r != 255 || mod.g != 255 || mod.b != 255, alpha = mod.a != 255;
    for (int i = 0; i < count; ++i) {
        const Uint32 s = row[columns[i]];
        Uint32 a = s >> 24;
        if (alpha) a = a * mod.a / 255;
        if (a == 0) continue;
        Uint32 r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
        if (colour) {
            r = r * mod.r / 255;
            g = g * mod.g / 255;
            b = b * mod.b / 255;
        }
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        const Uint32 d = to[i], na = 255 - a;
        to[i] = (a + na * (d >> 24) / 255) << 24 | (r + na * ((d >> 16) & 255) / 255) << 16 |
                (g + na * ((d >> 8) & 255) / 255) << 8 | (b + na * (d & 255) / 255);
    }
}

}  // namespace

bool Painter::DirectCopy(Bitmap& bitmap, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                         Rgba8 col) {
    // SDL's software renderer pays for every copy: the command is queued and run, the
    // picture's blit is chosen again after each change of colour, and its blends go pixel by
    // pixel over the clear parts too. The same arithmetic made here sets the same pixels, over
    // only the part of the picture that is not clear. SDL takes the corner and the size of the
    // target rectangle truncated to whole pixels, and stretches by 16.16 fixed-point steps,
    // each sample taken at the middle of its step.
    SDL_Surface* from = bitmap.surface();
    if (!target_ || !from || SDL_MUSTLOCK(from) || from->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > from->w || src.y + src.h > from->h) return false;
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return false;
    const bool scaled = w != src.w || h != src.h;
    if (scaled) {
        // A stretch that the area cuts is left to SDL, which stretches it before cutting.
        if (x < areaX0_ || y < areaY0_ || x + w > areaX1_ || y + h > areaY1_) return false;
        SDL_ScaleMode scaleMode;
        if (SDL_GetTextureScaleMode(tex, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest) return false;
    }
    SDL_RenderFlush(renderer_);  // what SDL still holds is drawn first
    const auto* pixels = static_cast<const Uint8*>(from->pixels);
    auto* out = static_cast<Uint8*>(target_->pixels);
    const auto rowOf = [](const Uint8* base, int pitch, int row) {
        return reinterpret_cast<const Uint32*>(base + static_cast<ptrdiff_t>(row) * pitch);
    };
    const auto outRow = [&](int row) {
        return reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(row) * target_->pitch);
    };
    if (!scaled) {
        // Only the target pixels in the area whose picture pixel is not clear.
        const Bitmap::Area& seen = bitmap.seen();
        const int x0 = std::max({x, areaX0_, x + seen.x - src.x});
        const int x1 = std::min({x + w, areaX1_, x + seen.x + seen.w - src.x});
        const int y0 = std::max({y, areaY0_, y + seen.y - src.y});
        const int y1 = std::min({y + h, areaY1_, y + seen.y + seen.h - src.y});
        if (x1 <= x0 || y1 <= y0) return true;
        const bool plain = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
        static thread_local std::vector<int> columns;
        if (!plain) {
            columns.resize(static_cast<size_t>(x1 - x0));
            for (int i = 0; i < x1 - x0; ++i) columns[static_cast<size_t>(i)] = i;
        }
        for (int j = y0; j < y1; ++j) {
            const Uint32* row = rowOf(pixels, from->pitch, src.y + j - y) + src.x + (x0 - x);
            if (plain)
                BlendPlain(row, outRow(j) + x0, x1 - x0);
            else
                BlendGeneral(row, columns.data(), outRow(j) + x0, x1 - x0, col);
        }
        return true;
    }
    const auto incX = static_cast<Uint32>((static_cast<uint64_t>(src.w) << 16) / static_cast<uint64_t>(w));
    const auto incY = static_cast<Uint32>((static_cast<uint64_t>(src.h) << 16) / static_cast<uint64_t>(h));
    static thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(w));
    Uint32 posX = incX / 2;
    for (int i = 0; i < w; ++i, posX += incX) columns[static_cast<size_t>(i)] = static_cast<int>(posX >> 16);
    Uint32 posY = incY / 2;
    for (int j = 0; j < h; ++j, posY += incY)
        BlendGeneral(rowOf(pixels, from->pitch, src.y + static_cast<int>(posY >> 16)) + src.x, columns.data(),
                     outRow(y + j) + x, w, col);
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
