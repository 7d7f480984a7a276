// The painter takes short cuts on the software renderer (shapes outside the clip are not
// sent, opaque colours are not blended, an opaque bar is one fill instead of two
// triangles, a stretched copy past the screen's edge is stretched only where it is seen,
// copies and rotated triangles are blended straight into the target's pixels);
// the pixels must be the ones SDL draws for the plain calls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "engine/render/Bitmap.h"
#include "engine/render/Colors.h"
#include "engine/render/Painter.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::render::Painter;

// The tests that use Target share this screen size. A row of 160 four-byte pixels is 640 bytes and
// needs no padding, so a surface can be read as one flat array of kW * kH words. The Case table
// and the clips are written for these numbers; change them together.
constexpr int kW = 160, kH = 120;

// A software renderer draws straight into memory that the test can read, so a result is compared
// word by word without reading back from a window. The surface is declared before the renderer
// because members are built in that order and the renderer is made on the surface.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Target() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // The same colour as 0xFF14283C (20 = 0x14, 40 = 0x28, 60 = 0x3C), which
        // SamePixelsAsThePlainCall uses to count the pixels that were drawn on. Change both
        // together.
        SDL_SetRenderDrawColor(renderer, 20, 40, 60, 255);
        SDL_RenderClear(renderer);
    }
    ~Target() {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// A picture with every kind of alpha: opaque, clear and partly covered pixels.
SDL_Surface* Picture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // One pixel in four of a row is clear, shifted from row to row; in row 0 these are x =
            // 0, 4, 8 and 12. Of the others, the left half is opaque and the right half runs from
            // 60 + 8 * 9 = 132 to 60 + 15 * 9 = 195, so a single copy meets the three kinds of
            // alpha side by side.
            uint32_t a = static_cast<uint32_t>((x * 37 + y * 11) % 4 == 0 ? 0 : x < 8 ? 255 : 60 + x * 9);
            // Red grows with x and green with y, so a copy that is shifted by a pixel or flipped
            // gives other values. The clear pixels keep their colour too.
            px[y * 16 + x] =
                a << 24 | static_cast<uint32_t>(x * 15) << 16 | static_cast<uint32_t>(y * 15) << 8 | 90u;
        }
    return s;
}

// The shape picks the painter's entry point as well as the SDL calls to compare with: Bar goes
// through Triangles, the other three through Quad, and Fill does so without a bitmap.
enum class Shape { Fill, Bar, Copy, Added };  // Added: a copy in a tint above 1

struct Case {
    const char* name;
    Shape shape;
    // SDL counts y downwards, so the plain calls use kH - (y + h) as the top. For OpaqueFill that
    // is 120 - (20.6 + 30.2) = 69.2. The fractions are deliberate input: they test which pixels an
    // edge between two pixels takes in.
    float x, y, w, h;  // painter pixels, y up
    float alpha;
    bool clip;           // the clip is x 40..120, y 30..90
    // Has no effect on Added, whose tint is chosen first.
    bool white = false;  // the picture's own colours (no colour change)
};

class PainterMatchesSdl : public ::testing::TestWithParam<Case> {};

TEST_P(PainterMatchesSdl, SamePixelsAsThePlainCall) {
    const Case& c = GetParam();
    Target painted, plain;
    const Color colour = c.shape == Shape::Added ? Color{2.4f, 1.6f, 0.7f, c.alpha}
                         : c.white               ? Color{1, 1, 1, c.alpha}
                                                 : Color{0.9f, 0.3f, 0.2f, c.alpha};
    // The painter's clip turned over for SDL: the top is 120 - 90 = 30. The rectangle given to
    // SetClip below must describe the same area.
    const SDL_Rect clipSdl{40, kH - 90, 80, 60};

    SDL_Surface* picture = Picture();
    // The bitmap gets a converted surface of its own; the picture stays with the test, which makes
    // the plain texture from it and frees it at the end.
    engine::render::Bitmap bitmap(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    // Started and Stopped enclose the painter's work, and Stopped is called while the renderer
    // still exists, since the Target destroys it only when the test returns.
    engine::render::Bitmap::RendererStarted(painted.renderer);
    {
        // The block ends the painter's life before the flush and before the pixels are read, so
        // whatever it does on destruction is part of the result.
        Painter p(painted.renderer, kW, kH, painted.surface);
        if (c.clip) p.SetClip(engine::render::Rect{40, 30, 80, 60});
        // The corners run counter-clockwise from the lower left, with y up. The Bar's vertices and
        // texture coordinates rely on this order.
        const Vec2 q[4] = {{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}};
        if (c.shape == Shape::Bar) {
            const engine::render::Vertex v[4] = {{q[0], {0, 1}, colour},
                                                 {q[1], {1, 1}, colour},
                                                 {q[2], {1, 0}, colour},
                                                 {q[3], {0, 0}, colour}};
            // Two triangles that share the diagonal from corner 0 to corner 2. The plain call uses
            // the same split, so both sides face the same shared edge.
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            p.Triangles(nullptr, v, 4, idx, 6);
        } else {
            p.Quad(c.shape == Shape::Fill ? nullptr : &bitmap, q, {0, 0, 1, 1}, colour);
        }
    }
    // SDL may hold draw calls in a queue; the surface is complete only after a flush.
    SDL_RenderFlush(painted.renderer);
    engine::render::Bitmap::RendererStopped();

    // The plain calls: blended fill, two triangles, a copy.
    if (c.clip) SDL_RenderSetClipRect(plain.renderer, &clipSdl);
    // Rounds to the nearest step: 0.69 * 255 = 175.95 becomes 176, where a bare cast would give
    // 175 and the comparison would be off by one. The input must lie in 0..1, as 2.4 * 255 = 612
    // does not fit in a Uint8; the copy branch therefore cuts its channels with `over` first.
    const auto k = [](float f) { return static_cast<Uint8>(std::lround(f * 255)); };
    const SDL_FRect dst{c.x, kH - (c.y + c.h), c.w, c.h};
    if (c.shape == Shape::Fill) {
        SDL_SetRenderDrawBlendMode(plain.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(plain.renderer, k(colour.r), k(colour.g), k(colour.b), k(colour.a));
        SDL_RenderFillRectF(plain.renderer, &dst);
    } else if (c.shape == Shape::Bar) {
        const SDL_Color col{k(colour.r), k(colour.g), k(colour.b), k(colour.a)};
        const float top = kH - (c.y + c.h), bottom = kH - c.y;
        SDL_Vertex v[4] = {{{c.x, bottom}, col, {0, 1}},
                           {{c.x + c.w, bottom}, col, {1, 1}},
                           {{c.x + c.w, top}, col, {1, 0}},
                           {{c.x, top}, col, {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(plain.renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(plain.renderer, nullptr, v, 4, idx, 6);
    } else {
        // The blended copy in the colour cut to 1, then what lies above 1 added, one copy per whole.
        SDL_Texture* t = SDL_CreateTextureFromSurface(plain.renderer, picture);
        const SDL_Rect src{0, 0, 16, 16};
        // The first pass runs for any tint; further ones run while the largest channel is above
        // the pass number. The Added tint (2.4, 1.6, 0.7) takes three passes: (1, 1, 0.7) blended,
        // then (1, 0.6, 0) and (0.4, 0, 0) added. A tint of at most 1 takes one.
        for (int pass = 0; pass == 0 || std::max({colour.r, colour.g, colour.b}) > static_cast<float>(pass);
             ++pass) {
            // The share of a channel that belongs to this pass. For 1.6 it is 1 in pass 0, 0.6 in
            // pass 1 and, because of the clamp, 0 instead of -0.4 in pass 2.
            const auto over = [&](float ch) {
                return pass == 0 ? std::min(ch, 1.0f) : std::clamp(ch - static_cast<float>(pass), 0.0f, 1.0f);
            };
            SDL_SetTextureBlendMode(t, pass == 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
            SDL_SetTextureColorMod(t, k(over(colour.r)), k(over(colour.g)), k(over(colour.b)));
            // The alpha is the same in each pass, so the added light fades together with the
            // blended copy.
            SDL_SetTextureAlphaMod(t, k(colour.a));
            SDL_RenderCopyF(plain.renderer, t, &src, &dst);
        }
        // The queued copies read the texture, so they are carried out before it is destroyed.
        SDL_RenderFlush(plain.renderer);
        SDL_DestroyTexture(t);
    }
    SDL_RenderFlush(plain.renderer);
    SDL_FreeSurface(picture);

    // Only `differ` decides the test. `drawn` goes into the message, to tell a shape that was
    // drawn wrongly from one that should have left the screen untouched; CopyOutsideTheScreen
    // starts at x = 161.2 on a screen 160 wide and draws nothing.
    int differ = 0, drawn = 0;
    const auto* a = static_cast<const uint32_t*>(painted.surface->pixels);
    const auto* b = static_cast<const uint32_t*>(plain.surface->pixels);
    for (int i = 0; i < kW * kH; ++i) {
        differ += a[i] != b[i];
        drawn += b[i] != 0xFF14283Cu;
    }
    EXPECT_EQ(differ, 0) << "pixels that differ from SDL's (" << drawn << " drawn)";
}

// The places are picked around the edges where a short cut has to decide.
// ThinBarAtTheClipsRightEdge spans 119.6 to 120.3 and so straddles the clip's edge at 120, while
// FillJustRightOfTheClip begins at 120.3, beyond it. CopyStretchedPastEveryEdge spans x
// -37.3..413.4 and y -20.6..349.6, so the screen shows only an inner part. The case name becomes
// part of the test's name: it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PainterMatchesSdl,
    ::testing::Values(
        Case{"OpaqueFill", Shape::Fill, 10.3f, 20.6f, 50.5f, 30.2f, 1, false},
        Case{"TranslucentFill", Shape::Fill, 10.3f, 20.6f, 50.5f, 30.2f, 0.69f, false},
        Case{"OpaqueFillOverTheClip", Shape::Fill, 30.7f, 80.2f, 30.1f, 20.9f, 1, true},
        Case{"OpaqueBar", Shape::Bar, 12.4f, 33.7f, 64.6f, 10.3f, 1, false},
        Case{"OpaqueBarWholePixels", Shape::Bar, 12, 33, 64, 10, 1, false},
        Case{"OpaqueBarOverTheClip", Shape::Bar, 100.2f, 85.5f, 40.4f, 9.8f, 1, true},
        Case{"OpaqueBarOverTheScreenEdge", Shape::Bar, -20.6f, 112.3f, 40.2f, 12.1f, 1, false},
        Case{"TranslucentBar", Shape::Bar, 12.4f, 33.7f, 64.6f, 10.3f, 0.5f, false},
        Case{"ThinBarAtTheClipsRightEdge", Shape::Bar, 119.6f, 40.2f, 0.7f, 10, 1, true},
        Case{"FillJustRightOfTheClip", Shape::Fill, 120.3f, 40, 5, 5, 1, true},
        Case{"FillJustLeftOfTheScreen", Shape::Fill, -3.5f, 40, 2.6f, 5, 1, false},
        Case{"FillJustBelowTheScreen", Shape::Fill, 20, -1.6f, 10, 1.5f, 1, false},
        Case{"CopyInside", Shape::Copy, 20.2f, 20.7f, 16, 16, 1, false},
        Case{"CopyScaledOverTheClip", Shape::Copy, 110.4f, 80.6f, 30.3f, 20.2f, 0.8f, true},
        Case{"CopyJustAboveTheClip", Shape::Copy, 60, 90.4f, 16, 16, 1, true},
        Case{"CopyOverTheScreenCorner", Shape::Copy, 150.5f, -6.3f, 16, 16, 1, false},
        Case{"CopyOutsideTheScreen", Shape::Copy, 161.2f, 30, 16, 16, 1, false},
        Case{"CopyStretchedPastEveryEdge", Shape::Copy, -37.3f, -20.6f, 450.7f, 370.2f, 0.8f, false},
        Case{"CopyStretchedPastTheEdgeInTheClip", Shape::Copy, 100.4f, 70.5f, 290.3f, 275.8f, 1, true},
        Case{"CopyShrunkOverTheScreenEdge", Shape::Copy, -5.5f, 50, 10.7f, 9.3f, 1, false},
        Case{"CopyStretchedWhollyOverTheScreen", Shape::Copy, 3.9f, -900.2f, 40.6f, 2000.4f, 1, false},
        Case{"CopyPlain", Shape::Copy, 20.2f, 20.7f, 16, 16, 1, false, true},
        Case{"CopyPlainOverTheClipCorner", Shape::Copy, 112.6f, 82.3f, 16, 16, 1, true, true},
        Case{"CopyPlainPastTheLeftEdge", Shape::Copy, -7.6f, 50.5f, 16, 16, 1, false, true},
        Case{"CopyTranslucent", Shape::Copy, 50.8f, 40.1f, 16, 16, 0.45f, false, true},
        Case{"CopyTranslucentTintedOverTheClip", Shape::Copy, 33.3f, 25.9f, 16, 16, 0.6f, true},
        Case{"CopyScaledInside", Shape::Copy, 10.5f, 12.2f, 37.7f, 23.4f, 1, false, true},
        Case{"CopyShrunkInside", Shape::Copy, 70.1f, 60.9f, 9.6f, 7.2f, 1, false, true},
        Case{"CopyScaledTranslucentTintedInTheClip", Shape::Copy, 45.3f, 35.6f, 50.2f, 41.8f, 0.7f, true},
        Case{"CopyScaledPlainPastTheBottomEdge", Shape::Copy, 30.6f, -7.8f, 23.3f, 19.6f, 1, false, true},
        Case{"CopyShrunkPlainOverTheClipsLeftEdge", Shape::Copy, 35.2f, 50.7f, 11.6f, 13.1f, 1, true, true},
        Case{"CopyScaledOverTheClipsTopLeftCorner", Shape::Copy, 33.1f, 83.4f, 21.7f, 19.9f, 0.9f, true},
        Case{"CopyScaledOverTheScreenAndTheClip", Shape::Copy, 150.2f, 70.3f, 25.1f, 30.6f, 1, true, true},
        Case{"AddedOneToOne", Shape::Added, 20.2f, 20.7f, 16, 16, 0.8f, false},
        Case{"AddedOneToOneOverTheClip", Shape::Added, 112.6f, 82.3f, 16, 16, 1, true},
        Case{"AddedStretched", Shape::Added, 10.5f, 12.2f, 37.7f, 23.4f, 0.8f, false},
        Case{"AddedStretchedOverTheClip", Shape::Added, 110.4f, 80.6f, 30.3f, 20.2f, 0.8f, true},
        Case{"AddedShrunkPastTheScreenEdge", Shape::Added, -5.5f, 50, 10.7f, 9.3f, 0.8f, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Both surfaces must be kW x kH with 32-bit pixels, as the size is not checked. The blend test has
// a larger surface and so counts for itself.
int PixelsThatDiffer(const SDL_Surface* a, const SDL_Surface* b) {
    int differ = 0;
    for (int i = 0; i < kW * kH; ++i)
        differ += static_cast<const uint32_t*>(a->pixels)[i] != static_cast<const uint32_t*>(b->pixels)[i];
    return differ;
}

// The stretched parts are kept from frame to frame: a copy that moves or changes its size
// is stretched again, one that stays or comes back is not.
TEST(PainterStretchedCopy, FollowsTheCopyFromFrameToFrame) {
    // One bitmap and one renderer serve the five frames while the painter is made anew for each,
    // so this covers what lasts longer than a single painter.
    Target painted, plain;
    SDL_Surface* picture = Picture();
    engine::render::Bitmap bitmap(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_Texture* plainTexture = SDL_CreateTextureFromSurface(plain.renderer, picture);
    SDL_SetTextureBlendMode(plainTexture, SDL_BLENDMODE_BLEND);
    engine::render::Bitmap::RendererStarted(painted.renderer);
    struct Frame {
        float x, y, w, h;
    };
    // The second frame repeats the first, the third moves the copy at the same size, the fourth
    // returns to the first place, and the fifth changes place and size. A stretched part reused
    // for the wrong frame would show as differing pixels there.
    for (const Frame& f : {Frame{-37.3f, -20.6f, 450.7f, 370.2f}, Frame{-37.3f, -20.6f, 450.7f, 370.2f},
                           Frame{-12.8f, -40.1f, 450.7f, 370.2f}, Frame{-37.3f, -20.6f, 450.7f, 370.2f},
                           Frame{-60.5f, -5.2f, 500.2f, 340.9f}}) {
        // Both targets start each frame from the same plain colour; otherwise the translucent
        // pixels would blend with the frame before and an early difference would be counted again
        // later.
        for (Target* t : {&painted, &plain}) {
            SDL_SetRenderDrawColor(t->renderer, 20, 40, 60, 255);
            SDL_RenderClear(t->renderer);
        }
        {
            Painter p(painted.renderer, kW, kH, painted.surface);
            const Vec2 q[4] = {{f.x, f.y}, {f.x + f.w, f.y}, {f.x + f.w, f.y + f.h}, {f.x, f.y + f.h}};
            // White at full alpha changes no colour, which matches the plain texture, whose colour
            // and alpha mods are left at SDL's defaults.
            p.Quad(&bitmap, q, {0, 0, 1, 1}, {1, 1, 1, 1});
        }
        const SDL_Rect src{0, 0, 16, 16};
        const SDL_FRect dst{f.x, kH - (f.y + f.h), f.w, f.h};
        SDL_RenderCopyF(plain.renderer, plainTexture, &src, &dst);
        SDL_RenderFlush(painted.renderer);
        SDL_RenderFlush(plain.renderer);
        // Compared inside the loop, after both flushes, so the message names the frame that
        // failed. EXPECT lets the later frames and the clean-up below still run.
        EXPECT_EQ(PixelsThatDiffer(painted.surface, plain.surface), 0) << "at " << f.x << ", " << f.y;
    }
    engine::render::Bitmap::RendererStopped();
    SDL_DestroyTexture(plainTexture);
    SDL_FreeSurface(picture);
}

// Blends made by the painter against SDL's over a picture with every alpha and many colours
// on a background of many colours and alphas: the rounding of each channel must be SDL's.
struct BlendCase {
    const char* name;
    Color tint;
    // A size of 256 x 64 is a copy one to one; other sizes make the painter and SDL scale as well
    // as blend.
    float w, h;  // the copy's size (the picture is 256 x 64)
};

class PainterBlendsLikeSdl : public ::testing::TestWithParam<BlendCase> {};

TEST_P(PainterBlendsLikeSdl, EveryPixelAsSdlBlendsIt) {
    const BlendCase& c = GetParam();
    // Large enough that no case is cut off: the largest copy ends at 3.4 + 321.7 = 325.1 across
    // and 5.8 + 97.2 = 103 up. Clipping is left to the other tests.
    constexpr int kBigW = 400, kBigH = 200;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto u = static_cast<uint32_t>(x), v = static_cast<uint32_t>(y);
            // Alpha is x itself, so each row holds the alphas 0 to 255 once, and the colours under
            // a given alpha change from row to row. At x = 200, y = 10 the pixel has alpha 200,
            // red (40 + 600) & 255 = 128, green (370 + 200) & 255 = 58 and blue 255 - 40 = 215.
            static_cast<uint32_t*>(picture->pixels)[y * 256 + x] =
                u << 24 | ((v * 4 + u * 3) & 255) << 16 | ((v * 37 + u) & 255) << 8 | ((255 - v * 4) & 255);
        }
    // Alpha varies here too, so the target's resulting alpha is compared and not only its colours.
    // The pattern is written into the pixels before a renderer exists on them.
    auto background = [](SDL_Surface* s) {
        for (int y = 0; y < kBigH; ++y)
            for (int x = 0; x < kBigW; ++x) {
                const auto u = static_cast<uint32_t>(x), v = static_cast<uint32_t>(y);
                static_cast<uint32_t*>(s->pixels)[y * kBigW + x] =
                    ((u * 7 + v) & 255) << 24 | ((v * 5 + u) & 255) << 16 | ((u * 11) & 255) << 8 |
                    ((v * 13 + u) & 255);
            }
    };
    SDL_Surface* painted = SDL_CreateRGBSurfaceWithFormat(0, kBigW, kBigH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, kBigW, kBigH, 32, SDL_PIXELFORMAT_ARGB8888);
    background(painted);
    background(plain);
    SDL_Renderer* paintedRenderer = SDL_CreateSoftwareRenderer(painted);
    SDL_Renderer* plainRenderer = SDL_CreateSoftwareRenderer(plain);

    engine::render::Bitmap bitmap(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    engine::render::Bitmap::RendererStarted(paintedRenderer);
    {
        Painter p(paintedRenderer, kBigW, kBigH, painted);
        // The same place is written out again in `dst` below, turned over for SDL; the two must
        // stay equal.
        const float x = 3.4f, y = 5.8f;
        const Vec2 q[4] = {{x, y}, {x + c.w, y}, {x + c.w, y + c.h}, {x, y + c.h}};
        p.Quad(&bitmap, q, {0, 0, 1, 1}, c.tint);
    }
    SDL_RenderFlush(paintedRenderer);
    engine::render::Bitmap::RendererStopped();

    // The tints of this suite stay within 0..1, so one blended copy is the whole of the plain
    // drawing and no added passes are needed.
    const auto k = [](float f) { return static_cast<Uint8>(std::lround(f * 255)); };
    SDL_Texture* t = SDL_CreateTextureFromSurface(plainRenderer, picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, k(c.tint.r), k(c.tint.g), k(c.tint.b));
    SDL_SetTextureAlphaMod(t, k(c.tint.a));
    const SDL_Rect src{0, 0, 256, 64};
    const SDL_FRect dst{3.4f, kBigH - (5.8f + c.h), c.w, c.h};
    SDL_RenderCopyF(plainRenderer, t, &src, &dst);
    SDL_RenderFlush(plainRenderer);
    SDL_DestroyTexture(t);

    int differ = 0;
    for (int i = 0; i < kBigW * kBigH; ++i)
        differ += static_cast<uint32_t*>(painted->pixels)[i] != static_cast<uint32_t*>(plain->pixels)[i];
    // EXPECT rather than ASSERT, as the releases below are done by hand and an early return would
    // skip them.
    EXPECT_EQ(differ, 0);
    // Renderers go before the surfaces they draw into. The bitmap is destroyed last, when the
    // function returns, well after RendererStopped.
    SDL_DestroyRenderer(paintedRenderer);
    SDL_DestroyRenderer(plainRenderer);
    SDL_FreeSurface(painted);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(picture);
}

// The first four cases copy one to one, so a difference there comes from the blending alone; the
// last two add scaling up and scaling down.
INSTANTIATE_TEST_SUITE_P(Blends, PainterBlendsLikeSdl,
                         ::testing::Values(BlendCase{"Plain", {1, 1, 1, 1}, 256, 64},
                                           BlendCase{"Tinted", {0.9f, 0.3f, 0.2f, 1}, 256, 64},
                                           BlendCase{"Translucent", {1, 1, 1, 0.4f}, 256, 64},
                                           BlendCase{"TintedTranslucent", {0.5f, 0.8f, 1, 0.7f}, 256, 64},
                                           BlendCase{"Stretched", {1, 1, 1, 1}, 321.7f, 97.2f},
                                           BlendCase{"ShrunkTinted", {0.6f, 1, 0.35f, 0.9f}, 181.3f, 40.6f}),
                         [](const ::testing::TestParamInfo<BlendCase>& p) {
                             return std::string(p.param.name);
                         });

// Rotated quads and triangle lists drawn by the painter against the same triangles drawn by
// SDL: random angles (right angles among them, which SDL copies as rectangles), sizes,
// sub-pixel places over the screen's edges, parts of the picture, colours and alphas, on a
// background of many colours and alphas.
struct TriangleCase {
    const char* name;
    // Passed to Triangles call by call on the painter's side, but set once as the texture's blend
    // mode on SDL's side.
    bool additive;
    bool clip;      // the clip is x 40..120, y 30..90
    bool tinted;    // corners of one colour other than white
    // Asks for a new random colour at each corner; with only `tinted` the four corners share one.
    bool gradient;  // corners of different colours
};

// A picture wider than high with every alpha, so that a swapped axis or a wrong edge shows.
SDL_Surface* WidePicture() {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 37, 22, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 37; ++x) {
            const auto u = static_cast<uint32_t>(x), v = static_cast<uint32_t>(y);
            // The products are masked to 8 bits so that they do not spill into the next channel:
            // red reaches 36 * 13 = 468. Blue needs no mask, as 21 * 9 + 40 = 229 is its largest
            // value.
            static_cast<uint32_t*>(picture->pixels)[y * 37 + x] = ((u * 7 + v * 29) & 255) << 24 |
                                                                  ((u * 13) & 255) << 16 |
                                                                  ((v * 11 + u) & 255) << 8 | (v * 9 + 40);
        }
    return picture;
}

// A background of many colours and alphas.
void PaintBackground(SDL_Surface* s) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto u = static_cast<uint32_t>(x), v = static_cast<uint32_t>(y);
            static_cast<uint32_t*>(s->pixels)[y * kW + x] = ((u * 5 + v * 3) & 255) << 24 |
                                                            ((v * 7 + u) & 255) << 16 | ((u * 3) & 255) << 8 |
                                                            ((v * 11 + u * 2) & 255);
        }
}

// The same triangles drawn through a painter and straight through SDL, each on its own
// copy of the background, with the clip and the blend of a case.
struct SideBySide {
    // Kept by reference, so the case must outlive this object. The order of the members below
    // matters as well: the picture comes before the bitmap and the texture made from it, and the
    // targets before the texture that belongs to one of their renderers.
    const TriangleCase& c;
    SDL_Surface* picture = WidePicture();
    Target painted, plain;
    engine::render::Bitmap bitmap{SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0)};
    SDL_Texture* plainTexture = SDL_CreateTextureFromSurface(plain.renderer, picture);
    // Seeded by the test, so a run repeats the same shapes and a failure can be reproduced. Each
    // draw moves the generator on: adding, dropping or reordering a call changes the shapes that
    // follow.
    std::mt19937 random;
    // Held by pointer because its life is shorter than this object's: it is made after
    // RendererStarted and destroyed before the final flush.
    std::unique_ptr<Painter> painter;

    SideBySide(const TriangleCase& testCase, unsigned seed) : c(testCase), random(seed) {
        for (SDL_Surface* s : {painted.surface, plain.surface}) PaintBackground(s);
        const SDL_Rect clipSdl{40, kH - 90, 80, 60};
        // The clip is set directly on the plain renderer only; the painter gets the same area
        // through SetClip, so its own handling of the clip is what is tested.
        if (c.clip) SDL_RenderSetClipRect(plain.renderer, &clipSdl);
        SDL_SetTextureBlendMode(plainTexture, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        engine::render::Bitmap::RendererStarted(painted.renderer);
        painter = std::make_unique<Painter>(painted.renderer, kW, kH, painted.surface);
        if (c.clip) painter->SetClip(engine::render::Rect{40, 30, 80, 60});
    }
    ~SideBySide() {
        // The body of a destructor runs before the members are destroyed, so the plain renderer
        // that owns this texture is still alive here.
        SDL_DestroyTexture(plainTexture);
        SDL_FreeSurface(picture);
    }
    float Between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    Color Colour() {
        // White takes no numbers from the generator.
        if (!c.tinted && !c.gradient) return Color{1, 1, 1, 1};
        // About three colours in ten are fully opaque and the rest get a random alpha, so both the
        // opaque and the blended ways are met. The braces fix the order in which the numbers are
        // drawn.
        return Color{Between(0, 1), Between(0, 1), Between(0, 1), Between(0, 1) < 0.3f ? 1 : Between(0, 1)};
    }
    // Draws one shape on both sides. It takes the four corners even for a single triangle; `count`
    // is the number of indices, 3 or 6 here.
    void Draw(const engine::render::Vertex (&v)[4], const int* indices, int count) {
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) {
            // SDL takes 8-bit colours, so the corners are rounded with the engine's own
            // conversion; the comparison is then about the triangles and not about another way of
            // rounding.
            const engine::render::Rgba8 k = engine::render::ToRgba8(v[i].color);
            // Only the position is turned over. The texture coordinates go through unchanged,
            // since both sides measure them down from the picture's top.
            sv[i] = {{v[i].position.x, static_cast<float>(kH) - v[i].position.y},
                     {k.r, k.g, k.b, k.a},
                     {v[i].uv.x, v[i].uv.y}};
        }
        painter->Triangles(&bitmap, v, 4, indices, count, c.additive);
        SDL_RenderGeometry(plain.renderer, plainTexture, sv, 4, indices, count);
    }
    // Ends the drawing and may be called once: the painter is gone afterwards, and Draw would use
    // a null pointer. The painter is destroyed first, then both queues are flushed, and only then
    // are the pixels compared.
    int PixelsThatDifferAtTheEnd() {
        painter.reset();
        SDL_RenderFlush(painted.renderer);
        SDL_RenderFlush(plain.renderer);
        engine::render::Bitmap::RendererStopped();
        return PixelsThatDiffer(painted.surface, plain.surface);
    }
};

class PainterTrianglesLikeSdl : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(PainterTrianglesLikeSdl, EveryPixelAsSdlDrawsIt) {
    const TriangleCase& c = GetParam();
    // The seed comes from the letters of the name, not from its address, so it is the same on each
    // run. For "Plain" it is 80 * 31 + 108 = 2588.
    SideBySide draw(c, static_cast<unsigned>(c.name[0] * 31 + c.name[1]));
    // The shapes pile up on one another and are compared once at the end, so later ones also blend
    // over pixels that earlier ones have changed.
    for (int n = 0; n < 120; ++n) {
        // The centre may lie up to 20 pixels outside the screen, so some shapes are cut by an edge
        // and some miss the screen.
        const float cx = draw.Between(-20, kW + 20), cy = draw.Between(-20, kH + 20);
        const float hw = draw.Between(0.4f, 30), hh = draw.Between(0.4f, 20);
        // Each tenth shape is turned by a multiple of a right angle. For n = 10 the remainder is
        // 2, half a turn; for n = 20 it is 0, no turn. Quarter turns are left to the rectangle
        // test below.
        const float angle =
            n % 10 == 0 ? 1.5707964f * static_cast<float>(n % 4) : draw.Between(0, 6.2831855f);
        const float cs = std::cos(angle), sn = std::sin(angle);
        // The second coordinate is drawn from the first one upwards, so the part of the picture is
        // never mirrored here.
        const float u0 = draw.Between(0, 0.5f), v0 = draw.Between(0, 0.5f), u1 = draw.Between(u0, 1),
                    v1 = draw.Between(v0, 1);
        const Color one = draw.Colour();
        engine::render::Vertex v[4];
        const float corner[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        // The lower corners take v1, the larger value, because v runs down the picture while the
        // painter's y runs up.
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        for (int i = 0; i < 4; ++i) {
            // Turns the corner about the centre, counter-clockwise with y up.
            v[i].position = {cx + corner[i][0] * cs - corner[i][1] * sn,
                             cy + corner[i][0] * sn + corner[i][1] * cs};
            v[i].uv = {uv[i][0], uv[i][1]};
            v[i].color = c.gradient ? draw.Colour() : one;
        }
        // Quads as two triangles, and single triangles of three of the corners.
        const int quad[6] = {0, 1, 2, 0, 2, 3}, single[3] = {n % 4, (n + 1) % 4, (n + 3) % 4};
        const bool whole = n % 3 != 0;
        draw.Draw(v, whole ? quad : single, whole ? 6 : 3);
    }
    EXPECT_EQ(draw.PixelsThatDifferAtTheEnd(), 0);
}

// The flags stand in the order additive, clip, tinted, gradient.
INSTANTIATE_TEST_SUITE_P(Triangles, PainterTrianglesLikeSdl,
                         ::testing::Values(TriangleCase{"Plain", false, false, false, false},
                                           TriangleCase{"TintedTranslucent", false, false, true, false},
                                           TriangleCase{"GradientInTheClip", false, true, false, true},
                                           TriangleCase{"Additive", true, false, false, false},
                                           TriangleCase{"AdditiveTintedInTheClip", true, true, true, false}),
                         [](const ::testing::TestParamInfo<TriangleCase>& p) {
                             return std::string(p.param.name);
                         });

// Quads turned by right angles, which SDL copies as (flipped) rectangles, drawn by the
// painter against the same triangles drawn by SDL: the four turns, mirrored pictures, both
// diagonals, sub-pixel places and sizes over the screen's edges, stretches and shrinks of
// parts of the picture (and the whole of it), colours and alphas. Corners of different
// colours are no copy: SDL draws those as triangles.
class PainterRectanglesLikeSdl : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(PainterRectanglesLikeSdl, EveryPixelAsSdlDrawsIt) {
    const TriangleCase& c = GetParam();
    // The 7 gives a case a different seed from the one its name gets in the triangle test: "Plain"
    // has 2595 here.
    SideBySide draw(c, static_cast<unsigned>(c.name[0] * 31 + c.name[1] + 7));
    // Bits of n choose the variant: n % 4 the turn, then one bit each for the two mirrorings and
    // the diagonal. That makes 4 * 2 * 2 * 2 = 32 combinations, which 160 shapes go through five
    // times with new places and sizes.
    for (int n = 0; n < 160; ++n) {
        // Sizes from under a pixel to past the screen, some of them whole pixels.
        float x0 = draw.Between(-40, kW), y0 = draw.Between(-40, kH);
        float w = n % 9 == 0 ? draw.Between(100, 260) : draw.Between(0.3f, 70), h = draw.Between(0.3f, 60);
        // Puts the left edge on a pixel border and makes the width whole. Adding 1 keeps it from
        // becoming 0: a width of 0.3 becomes 1.
        if (n % 5 == 0) {
            x0 = std::floor(x0);
            w = std::floor(w) + 1;
        }
        // Parts of the picture, mirrored or not, and the whole picture one to one.
        float u0 = draw.Between(0, 0.6f), v0 = draw.Between(0, 0.6f), u1 = draw.Between(u0, 1),
              v1 = draw.Between(v0, 1);
        // An odd n means a quarter turn, which swaps the sides, so the rectangle must be 22 x 37
        // for the 37 x 22 picture to stay one to one. n = 11 takes that shape and n = 22 the
        // upright one.
        if (n % 11 == 0) {
            u0 = v0 = 0;
            u1 = v1 = 1;
            w = n % 4 % 2 == 0 ? 37 : 22;
            h = n % 4 % 2 == 0 ? 22 : 37;
        }
        // Swapped after the whole-picture case has set its coordinates, so that one gets mirrored
        // too.
        if (n / 4 % 2 == 1) std::swap(u0, u1);
        if (n / 8 % 2 == 1) std::swap(v0, v1);
        const Color one = draw.Colour();
        const Vec2 corner[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        engine::render::Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            // Shifting the corner index turns the picture without sine or cosine, so the sides
            // stay exactly level and upright. For n = 1 the picture's lower left goes to the lower
            // right corner, a quarter turn counter-clockwise.
            v[i].position = corner[(i + n) % 4];  // turned by n right angles
            v[i].uv = {uv[i][0], uv[i][1]};
            v[i].color = c.gradient ? draw.Colour() : one;
        }
        // The first split shares corners 0 and 2, the second corners 1 and 3. Both cover the same
        // rectangle, so the painter has to match SDL whichever way the quad is cut.
        const int diagonal[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}};
        draw.Draw(v, diagonal[n / 16 % 2], 6);
    }
    EXPECT_EQ(draw.PixelsThatDifferAtTheEnd(), 0);
}

// Gradient is the case in which the corners differ in colour, so it checks that an upright quad is
// not taken for a copy on its shape alone.
INSTANTIATE_TEST_SUITE_P(Rectangles, PainterRectanglesLikeSdl,
                         ::testing::Values(TriangleCase{"Plain", false, false, false, false},
                                           TriangleCase{"TintedTranslucent", false, false, true, false},
                                           TriangleCase{"TintedInTheClip", false, true, true, false},
                                           TriangleCase{"Additive", true, false, false, false},
                                           TriangleCase{"AdditiveTintedInTheClip", true, true, true, false},
                                           TriangleCase{"Gradient", false, false, false, true}),
                         [](const ::testing::TestParamInfo<TriangleCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
