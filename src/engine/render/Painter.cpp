#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Statics.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Blend.h"
#include "engine/render/Colors.h"

namespace engine::render {
namespace {
std::vector<Painter::Call>* gCallLog = nullptr;
const StartValues startValues{gCallLog};
// Stretched copies past the target's edge of at least this many pixels are stretched only
// where they are seen (256 x 256).
constexpr int64_t kStretchKeptFrom = 65536;
// Triangle lists of at most this many corners are drawn by the painter itself.
constexpr int kDirectCornersAtMost = 16;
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
    ++drawCalls_;
    if (tex && CopiedRectangle(*bitmap, tex, sv.data(), count, indices, indexCount, additive)) return;
    if (tex && DirectTriangles(*bitmap, tex, sv.data(), count, indices, indexCount, additive)) return;
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, tex, sv.data(), count, indices, indexCount);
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
    const bool direct = flip == SDL_FLIP_NONE && target_;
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
    if (direct && DirectCopy(*bitmap, tex, src, dst, col, mode == SDL_BLENDMODE_ADD)) return true;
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

// Calls `body` with the blend of one pixel (`blend(picture, target)`) made for the modulation
// and the mode, so that the loops in it test neither per pixel. The blend reads `m.mod` at
// each call: a loop may change it as it goes.
template <class Body>
void WithBlend(const Modulation& m, bool additive, Body&& body) {
    ByBlendKind(m, additive, [&]<bool Add, bool Colour, bool Alpha>() {
        body([&m](Uint32 s, Uint32 d) { return BlendPixel<Add, Colour, Alpha>(s, d, m.mod); });
    });
}

// A point of a triangle as SDL's software renderer rasterises it: whole pixels (the position
// truncated towards zero) times two, so that pixel centres fall on odd values.
struct FixedPoint {
    int x = 0, y = 0;
};

int64_t Cross(FixedPoint a, FixedPoint b, int64_t cx, int64_t cy) {
    return int64_t{b.x - a.x} * (cy - a.y) - int64_t{b.y - a.y} * (cx - a.x);
}

// Whether edge a-b is a top or a left edge of a triangle wound as given: pixel centres on
// such an edge belong to the triangle, on the others they do not.
bool TopLeft(FixedPoint a, FixedPoint b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The first and one past the last x in 0..width where `start + x * step + bias >= 0`.
void SpanWhereNotNegative(int64_t start, int64_t step, int64_t bias, int64_t width, int64_t& from,
                          int64_t& to) {
    const int64_t need = -bias - start;  // x * step >= need
    if (step == 0) {
        if (need > 0) to = from;
        return;
    }
    if (step > 0)
        from = std::max(from, -FloorDiv(-need, step));
    else
        to = std::min(to, FloorDiv(-need, -step) + 1);
    to = std::min(to, width);
}

// A texture coordinate along a row: the numerator of its barycentric mix over the triangle's
// area, kept as quotient and remainder so that each step to the right is exact.
// The step's quotient and remainder are the triangle's own, worked out once for all its rows.
struct Step {
    int64_t dq = 0, dr = 0;
    Step(int64_t step, int64_t area) : dq(FloorDiv(step, area)), dr(step - FloorDiv(step, area) * area) {}
};
struct Stepper {
    int64_t q = 0, r = 0, dq = 0, dr = 0;
    Stepper(int64_t numerator, const Step& step, int64_t area)
        : q(numerator / area), r(numerator % area), dq(step.dq), dr(step.dr) {}
    void Next(int64_t area) {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

// What the triangle path needs to know of the target and the picture.
struct TriangleTarget {
    Uint32* pixels;
    int pitch;           // in pixels
    int x0, y0, x1, y1;  // the drawable area
};
struct TrianglePicture {
    const Uint32* pixels;
    int pitch;  // in pixels
    int w, h;   // the texture's size
};

// One textured triangle blended onto the target with SDL software renderer's own rules: the
// bounding box of the whole-pixel corners (its last row and column left out), cut to the
// drawable area; a pixel is drawn when its centre lies inside the triangle or on a top or left
// edge; its picture pixel is the barycentric mix of the corners' texture pixels, truncated;
// the colour is the corners' one, or their barycentric mix when they differ. False when a
// value would leave SDL's own integer range, so that SDL draws it.
bool BlitTriangle(const TriangleTarget& t, const TrianglePicture& pic, const SDL_Vertex* const (&v)[3],
                  bool additive) {
    FixedPoint d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        const float px = v[i]->position.x, py = v[i]->position.y;
        if (!(std::fabs(px) < 4096.0f && std::fabs(py) < 4096.0f)) return false;
        d[i] = {static_cast<int>(px) * 2, static_cast<int>(py) * 2};
        s[i] = {static_cast<int>(v[i]->tex_coord.x * static_cast<float>(pic.w)),
                static_cast<int>(v[i]->tex_coord.y * static_cast<float>(pic.h))};
    }
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;
    // The texture's far edge is the last pixel in.
    const int sx0 = std::min({s[0].x, s[1].x, s[2].x}), sx1 = std::max({s[0].x, s[1].x, s[2].x});
    const int sy0 = std::min({s[0].y, s[1].y, s[2].y}), sy1 = std::max({s[0].y, s[1].y, s[2].y});
    for (FixedPoint& p : s) {
        if (sx1 > sx0 && p.x == sx1) --p.x;
        if (sy1 > sy0 && p.y == sy1) --p.y;
        if (p.x < 0 || p.y < 0 || p.x >= pic.w || p.y >= pic.h) return false;
    }
    const bool clockwise = area > 0;
    area = std::abs(area);
    if (area * std::max(pic.w, pic.h) > (int64_t{1} << 30)) return false;

    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const int bx = minX >> 1, by = minY >> 1, bw = (maxX - minX) >> 1, bh = (maxY - minY) >> 1;
    if (bw <= 0 || bh <= 0) return true;
    const int x0 = std::max(bx, t.x0), x1 = std::min(bx + bw, t.x1);
    const int y0 = std::max(by, t.y0), y1 = std::min(by + bh, t.y1);
    if (x1 <= x0 || y1 <= y0) return true;

    // Edge functions at the first pixel centre, their steps to the right and down.
    const int sign = clockwise ? 1 : -1;
    const int64_t px = int64_t{x0} * 2 + 1, py = int64_t{y0} * 2 + 1;
    int64_t row[3] = {sign * Cross(d[1], d[2], px, py), sign * Cross(d[2], d[0], px, py),
                      sign * Cross(d[0], d[1], px, py)};
    const int64_t right[3] = {sign * int64_t{d[1].y - d[2].y} * 2, sign * int64_t{d[2].y - d[0].y} * 2,
                              sign * int64_t{d[0].y - d[1].y} * 2};
    const int64_t down[3] = {sign * int64_t{d[2].x - d[1].x} * 2, sign * int64_t{d[0].x - d[2].x} * 2,
                             sign * int64_t{d[1].x - d[0].x} * 2};
    const int64_t bias[3] = {TopLeft(d[1], d[2], clockwise) ? 0 : -1, TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                             TopLeft(d[0], d[1], clockwise) ? 0 : -1};

    const SDL_Color c[3] = {v[0]->color, v[1]->color, v[2]->color};
    const auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const bool uniform = same(c[0], c[1]) && same(c[1], c[2]);
    Modulation m;
    m.mod = {c[0].r, c[0].g, c[0].b, c[0].a};
    for (const SDL_Color& k : c) {
        m.colour = m.colour || k.r != 255 || k.g != 255 || k.b != 255;
        m.alpha = m.alpha || k.a != 255;
    }
    const int64_t su0 = s[0].x - s[2].x, su1 = s[1].x - s[2].x, sv0 = s[0].y - s[2].y, sv1 = s[1].y - s[2].y;
    const Step stepU(right[0] * su0 + right[1] * su1, area), stepV(right[0] * sv0 + right[1] * sv1, area);
    const int width = x1 - x0;
    static thread_local std::vector<Uint32> texels;
    if (uniform) texels.resize(static_cast<size_t>(width));
    for (int y = y0; y < y1; ++y) {
        int64_t from = 0, to = width;
        for (int e = 0; e < 3 && from < to; ++e)
            SpanWhereNotNegative(row[e], right[e], bias[e], width, from, to);
        if (from < to) {
            const int64_t w0 = row[0] + from * right[0], w1 = row[1] + from * right[1];
            Stepper u(w0 * su0 + w1 * su1 + int64_t{s[2].x} * area, stepU, area);
            Stepper vv(w0 * sv0 + w1 * sv1 + int64_t{s[2].y} * area, stepV, area);
            Uint32* out = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
            if (uniform) {
                // The span's picture pixels gathered, then blended in one go.
                for (int64_t x = from; x < to; ++x) {
                    texels[static_cast<size_t>(x - from)] =
                        pic.pixels[static_cast<ptrdiff_t>(vv.q) * pic.pitch + u.q];
                    u.Next(area);
                    vv.Next(area);
                }
                BlendModulated(m, additive, texels.data(), out + from, static_cast<int>(to - from));
            } else {
                WithBlend(m, additive, [&](auto blend) {
                    for (int64_t x = from; x < to; ++x) {
                        const Uint32 texel = pic.pixels[static_cast<ptrdiff_t>(vv.q) * pic.pitch + u.q];
                        const int64_t a0 = row[0] + x * right[0], a1 = row[1] + x * right[1],
                                      a2 = row[2] + x * right[2];
                        const auto mix = [&](Uint8 k0, Uint8 k1, Uint8 k2) {
                            return static_cast<Uint8>((a0 * k0 + a1 * k1 + a2 * k2) / area);
                        };
                        m.mod = {mix(c[0].r, c[1].r, c[2].r), mix(c[0].g, c[1].g, c[2].g),
                                 mix(c[0].b, c[1].b, c[2].b), mix(c[0].a, c[1].a, c[2].a)};
                        out[x] = blend(texel, out[x]);
                        u.Next(area);
                        vv.Next(area);
                    }
                });
            }
        }
        for (int e = 0; e < 3; ++e) row[e] += down[e];
    }
    return true;
}

// Whether SDL's software renderer takes the triangles k[0..2] and k[3..5] for an upright
// rectangle of one colour, as it looks for one: two corners in common, the top-left and
// bottom-right corners picked from the second triangle, and the other corner of each
// triangle in line with both. Answers those two corners.
bool SdlRectangle(const SDL_Vertex* v, const int* k, int& topLeft, int& bottomRight) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) shared += k[j] == k[3] || k[j] == k[4] || k[j] == k[5];
    if (shared != 2) return false;
    const SDL_FPoint p0 = v[k[3]].position, p1 = v[k[4]].position, p2 = v[k[5]].position;
    if (p0.x <= p1.x && p0.y <= p1.y)
        topLeft = p0.x <= p2.x && p0.y <= p2.y ? k[3] : k[5];
    else
        topLeft = p1.x <= p2.x && p1.y <= p2.y ? k[4] : k[5];
    if (p0.x >= p1.x && p0.y >= p1.y)
        bottomRight = p0.x >= p2.x && p0.y >= p2.y ? k[3] : k[5];
    else
        bottomRight = p1.x >= p2.x && p1.y >= p2.y ? k[4] : k[5];
    const auto other = [&](const int* t) {
        for (int j = 0; j < 2; ++j)
            if (t[j] != topLeft && t[j] != bottomRight) return t[j];
        return t[2];
    };
    const SDL_FPoint a = v[topLeft].position, b = v[bottomRight].position;
    const auto square = [&](int c) {
        const SDL_FPoint q = v[c].position;
        return (a.x == q.x && b.y == q.y) || (a.y == q.y && b.x == q.x);
    };
    const int c = other(k + 3), c2 = other(k);
    if (!square(c) || !square(c2)) return false;
    const auto same = [&](int i) {
        return std::memcmp(&v[i].color, &v[topLeft].color, sizeof(SDL_Color)) == 0;
    };
    return same(bottomRight) && same(c) && same(c2);
}

}  // namespace

bool Painter::CopiedRectangle(Bitmap& bitmap, SDL_Texture* tex, const SDL_Vertex* sv, int count,
                              const int* indices, int indexCount, bool additive) {
    // SDL's software renderer copies such a rectangle, from the texture pixels under the uv of
    // its top-left corner to those under the uv of its bottom-right one, truncated to whole
    // pixels: a quad turned by a right angle is copied flipped. The copy made here sets the
    // same pixels, and leaves the texture's colour as SDL does.
    if (!target_ || indexCount != 6) return false;
    for (int i = 0; i < 6; ++i)
        if (indices[i] < 0 || indices[i] >= count) return false;
    int a = 0, b = 0;
    if (!SdlRectangle(sv, indices, a, b)) return false;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0) return false;
    const SDL_FPoint uv0 = sv[a].tex_coord, uv1 = sv[b].tex_coord;
    for (const SDL_FPoint& uv : {uv0, uv1})
        if (!(uv.x >= 0.0f && uv.y >= 0.0f && uv.x <= 1.0f && uv.y <= 1.0f)) return false;
    SDL_Rect src{static_cast<int>(uv0.x * static_cast<float>(texW)),
                 static_cast<int>(uv0.y * static_cast<float>(texH)), 0, 0};
    src.w = static_cast<int>(uv1.x * static_cast<float>(texW) - static_cast<float>(src.x));
    src.h = static_cast<int>(uv1.y * static_cast<float>(texH) - static_cast<float>(src.y));
    const SDL_FPoint p0 = sv[a].position, p1 = sv[b].position;
    const SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
    // SDL fills a rectangle with no picture part in the corners' colour: left to it, as are
    // places past what whole pixels hold.
    constexpr float kFar = 1e7f;
    if (src.w == 0 || src.h == 0 ||
        !(std::fabs(dst.x) < kFar && std::fabs(dst.y) < kFar && std::fabs(dst.w) < kFar &&
          std::fabs(dst.h) < kFar))
        return false;
    int flip = SDL_FLIP_NONE;
    if (src.w < 0) {
        flip |= SDL_FLIP_HORIZONTAL;
        src.w = -src.w;
        src.x -= src.w;
    }
    if (src.h < 0) {
        flip |= SDL_FLIP_VERTICAL;
        src.h = -src.h;
        src.y -= src.h;
    }
    const SDL_Color k = sv[indices[3]].color;
    const Rgba8 colour{k.r, k.g, k.b, k.a};
    if (!DirectCopy(bitmap, tex, src, dst, colour, additive, flip)) return false;
    SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(tex, k.a);
    return true;
}

bool Painter::DirectTriangles(Bitmap& bitmap, SDL_Texture* tex, const SDL_Vertex* sv, int count,
                              const int* indices, int indexCount, bool additive) {
    // SDL's software renderer draws each triangle of a list through a general per-pixel blit
    // that tests every pixel of its bounding box, divides twice for every texture sample and
    // takes the pixel apart by its format. The same rules followed here span by span set the
    // same pixels. SDL draws a pair of triangles that make an upright rectangle as a copy
    // instead: a list in which two corners share an x or a y is left to it, as
    // is a texture coordinate outside the picture, which SDL refuses.
    SDL_Surface* from = bitmap.surface();
    if (!target_ || !from || SDL_MUSTLOCK(from) || from->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_HasColorKey(from) || indexCount % 3 != 0 || indexCount == 0)
        return false;
    Uint32 format = 0;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &texW, &texH) != 0 || format != from->format->format ||
        texW != from->w || texH != from->h)
        return false;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint uv = sv[i].tex_coord;
        if (!(uv.x >= 0.0f && uv.y >= 0.0f && uv.x <= 1.0f && uv.y <= 1.0f)) return false;
    }
    for (int i = 0; i < indexCount; ++i) {
        const int k = indices[i];
        if (k < 0 || k >= count) return false;
        if (i % 3 == 2 && (k == indices[i - 1] || k == indices[i - 2] || indices[i - 1] == indices[i - 2]))
            return false;
    }
    // No two corners with the same x or the same y: SDL finds no rectangle to copy.
    if (count > kDirectCornersAtMost) return false;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (sv[i].position.x == sv[j].position.x || sv[i].position.y == sv[j].position.y) return false;
    SDL_RenderFlush(renderer_);  // what SDL still holds is drawn first
    const TriangleTarget t{
        static_cast<Uint32*>(target_->pixels), target_->pitch / 4, areaX0_, areaY0_, areaX1_, areaY1_};
    const TrianglePicture pic{static_cast<const Uint32*>(from->pixels), from->pitch / 4, texW, texH};
    for (int i = 0; i < indexCount; i += 3) {
        const SDL_Vertex* const corners[3] = {&sv[indices[i]], &sv[indices[i + 1]], &sv[indices[i + 2]]};
        if (!BlitTriangle(t, pic, corners, additive)) {
            // SDL draws this one and those after it, in order.
            SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, tex, sv, count, indices + i, indexCount - i);
            return true;
        }
    }
    return true;
}

bool Painter::DirectCopy(Bitmap& bitmap, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                         Rgba8 col, bool additive, int flip) {
    // SDL's software renderer pays for every copy: the command is queued and run, the
    // picture's blit is chosen again after each change of colour, and its blends go pixel by
    // pixel over the clear parts too. The same arithmetic made here sets the same pixels, over
    // only the part of the picture that is not clear. SDL takes the corner and the size of the
    // target rectangle truncated to whole pixels, and stretches by 16.16 fixed-point steps,
    // each sample taken at the middle of its step. A flipped copy is always stretched whole,
    // mirrored, and the part in the area copied one to one.
    SDL_Surface* from = bitmap.surface();
    if (!target_ || !from || SDL_MUSTLOCK(from) || from->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > from->w || src.y + src.h > from->h) return false;
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return false;
    const bool scaled = w != src.w || h != src.h;
    if (areaX1_ <= areaX0_ || areaY1_ <= areaY0_) return true;  // nothing can be drawn
    if (scaled) {
        SDL_ScaleMode scaleMode;
        if (w > 0xFFFF || h > 0xFFFF || SDL_GetTextureScaleMode(tex, &scaleMode) != 0 ||
            scaleMode != SDL_ScaleModeNearest)
            return false;
    }
    const bool plain = !additive && col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
    const Modulation m{col, col.r != 255 || col.g != 255 || col.b != 255, col.a != 255};
    const auto* pixels = static_cast<const Uint8*>(from->pixels);
    auto* out = static_cast<Uint8*>(target_->pixels);
    const auto rowOf = [&](int row) {
        return reinterpret_cast<const Uint32*>(pixels + static_cast<ptrdiff_t>(row) * from->pitch);
    };
    const auto outRow = [&](int row) {
        return reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(row) * target_->pitch);
    };
    static thread_local std::vector<int> columns;
    static thread_local std::vector<Uint32> gathered;
    // The picture's `part` stretched to the target rectangle `to` (or copied, when the sizes
    // are equal) and mirrored as `flip` asks, blended over the target pixels x0..x1, y0..y1 of it.
    const auto stretch = [&](const SDL_Rect& part, const SDL_Rect& to, int x0, int y0, int x1, int y1,
                             bool plainBlend) {
        const auto incX =
            static_cast<Uint32>((static_cast<uint64_t>(part.w) << 16) / static_cast<uint64_t>(to.w));
        const auto incY =
            static_cast<Uint32>((static_cast<uint64_t>(part.h) << 16) / static_cast<uint64_t>(to.h));
        // The step of the stretched picture that a target pixel `at` steps from its edge shows.
        const auto sample = [](int at, int size, bool mirrored, Uint32 inc) {
            const auto k = static_cast<Uint32>(mirrored ? size - 1 - at : at);
            return static_cast<int>((inc / 2 + k * inc) >> 16);
        };
        const int n = x1 - x0;
        columns.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            columns[static_cast<size_t>(i)] = sample(x0 - to.x + i, to.w, flip & SDL_FLIP_HORIZONTAL, incX);
        gathered.resize(static_cast<size_t>(n));
        for (int j = y0; j < y1; ++j) {
            const int sourceRow = sample(j - to.y, to.h, flip & SDL_FLIP_VERTICAL, incY);
            const Uint32* row = rowOf(part.y + sourceRow) + part.x;
            Uint32* target = outRow(j) + x0;
            for (int i = 0; i < n; ++i)
                gathered[static_cast<size_t>(i)] = row[columns[static_cast<size_t>(i)]];
            if (plainBlend)
                BlendPlain(gathered.data(), target, n);
            else
                BlendModulated(m, additive, gathered.data(), target, n);
        }
    };
    if (!scaled && flip == SDL_FLIP_NONE) {
        // Only the target pixels in the area whose picture pixel is not clear.
        const Bitmap::Area& seen = bitmap.seen();
        const int x0 = std::max({x, areaX0_, x + seen.x - src.x});
        const int x1 = std::min({x + w, areaX1_, x + seen.x + seen.w - src.x});
        const int y0 = std::max({y, areaY0_, y + seen.y - src.y});
        const int y1 = std::min({y + h, areaY1_, y + seen.y + seen.h - src.y});
        if (x1 <= x0 || y1 <= y0) return true;
        SDL_RenderFlush(renderer_);  // what SDL still holds is drawn first
        for (int j = y0; j < y1; ++j) {
            const Uint32* row = rowOf(src.y + j - y) + src.x + (x0 - x);
            Uint32* target = outRow(j) + x0;
            if (plain)
                BlendPlain(row, target, x1 - x0);
            else
                BlendModulated(m, additive, row, target, x1 - x0);
        }
        return true;
    }
    if (flip != SDL_FLIP_NONE || x < 0 || y < 0 || x + w > width_ || y + h > height_) {
        // Past the target's edge SDL stretches the whole picture first, then copies the part
        // in the area one to one, with the blend of a one to one copy.
        const int x0 = std::max(x, areaX0_), x1 = std::min(x + w, areaX1_);
        const int y0 = std::max(y, areaY0_), y1 = std::min(y + h, areaY1_);
        if (x1 <= x0 || y1 <= y0) return true;
        SDL_RenderFlush(renderer_);
        stretch(src, {x, y, w, h}, x0, y0, x1, y1, plain);
        return true;
    }
    if (x >= areaX0_ && y >= areaY0_ && x + w <= areaX1_ && y + h <= areaY1_) {
        SDL_RenderFlush(renderer_);
        stretch(src, {x, y, w, h}, x, y, x + w, y + h, false);
        return true;
    }
    // On the target but cut by the clip: SDL cuts the picture's part in proportion (in double
    // precision, rounded to whole pixels) and stretches what is left onto what is left.
    // One axis: the picture's part s0..s1 stretched onto d0..d1 (from the area's corner), both
    // cut where the target part leaves 0..size.
    const auto cut = [](double& s0, double& s1, double& d0, double& d1, double scale, double size) {
        if (d0 < 0) {
            s0 -= d0 / scale;
            d0 = 0;
        }
        if (d1 > size) {
            s1 -= (d1 - size) / scale;
            d1 = size;
        }
    };
    double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
    double dx0 = x - areaX0_, dy0 = y - areaY0_, dx1 = dx0 + w, dy1 = dy0 + h;
    cut(sx0, sx1, dx0, dx1, static_cast<double>(w) / src.w, areaX1_ - areaX0_);
    cut(sy0, sy1, dy0, dy1, static_cast<double>(h) / src.h, areaY1_ - areaY0_);
    dx0 += areaX0_;
    dx1 += areaX0_;
    dy0 += areaY0_;
    dy1 += areaY0_;
    const auto whole = [](double v) { return static_cast<int>(std::round(v)); };
    SDL_Rect part{whole(sx0), whole(sy0), whole(sx1 - sx0), whole(sy1 - sy0)};
    SDL_Rect to{whole(dx0), whole(dy0), whole(dx1 - dx0), whole(dy1 - dy0)};
    // Cut again to the picture and to the area.
    const SDL_Rect picture{0, 0, from->w, from->h},
        area{areaX0_, areaY0_, areaX1_ - areaX0_, areaY1_ - areaY0_};
    SDL_IntersectRect(&picture, &part, &part);
    SDL_IntersectRect(&area, &to, &to);
    if (to.w < 0 || to.h < 0) return false;  // left to SDL
    if (to.w == 0 || to.h == 0 || part.w <= 0 || part.h <= 0) return true;
    SDL_RenderFlush(renderer_);
    stretch(part, to, to.x, to.y, to.x + to.w, to.y + to.h, false);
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
