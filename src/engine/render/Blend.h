#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/render/Colors.h"

// The per-pixel blends the painter makes straight into an ARGB8888 target, with the arithmetic
// of SDL's software renderer, byte for byte. Each span blend has a scalar form, kept for every
// target, and a vector form (SSE2 on x86-64) that gives the same bytes; `Blend...` picks the
// fastest one the build has, `Blend...Scalar` is the scalar form (the tests hold one to the other).
namespace engine::render {

// x / 255 for any product of two channels (x <= 255 * 255) as one multiply and shift, the form
// the vector blends use: checked for every such x where it is defined.
constexpr uint32_t Div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

// The colour and alpha change of a blend: each applied only when its flag is set.
struct Modulation {
    Rgba8 mod{255, 255, 255, 255};
    bool colour = false, alpha = false;
};

// Calls `run.template operator()<Additive, Colour, Alpha>()` for the mode and the modulation,
// so that the loops it runs test neither per pixel.
template <class Run>
void ByBlendKind(const Modulation& m, bool additive, Run&& run) {
    const auto byChange = [&]<bool Add>() {
        if (m.colour)
            m.alpha ? run.template operator()<Add, true, true>()
                    : run.template operator()<Add, true, false>();
        else
            m.alpha ? run.template operator()<Add, false, true>()
                    : run.template operator()<Add, false, false>();
    };
    additive ? byChange.template operator()<true>() : byChange.template operator()<false>();
}

// SDL's general blend of one picture pixel `s` onto `d`: the colour and alpha changes applied
// first (a product divided by 255, each only when asked for), then the colour taken times its
// alpha, and the target's channel times what the alpha leaves, each divided by 255. A clear
// pixel leaves the target as it is. Additive blending adds the colour (times its alpha) to the
// target's, saturated, and keeps the target's alpha.
template <bool Additive, bool Colour, bool Alpha>
[[gnu::always_inline]] inline uint32_t BlendPixel(uint32_t s, uint32_t d, Rgba8 mod) {
    uint32_t a = s >> 24;
    if constexpr (Alpha) a = a * mod.a / 255;
    if (a == 0) return d;
    if constexpr (!Additive && !Colour)
        if (a == 255) return s;
    uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
    if constexpr (Colour) {
        r = r * mod.r / 255;
        g = g * mod.g / 255;
        b = b * mod.b / 255;
    }
    if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    if constexpr (Additive) {
        const uint32_t dr = std::min(r + ((d >> 16) & 255), 255u), dg = std::min(g + ((d >> 8) & 255), 255u),
                       db = std::min(b + (d & 255), 255u);
        return (d & 0xFF000000u) | dr << 16 | dg << 8 | db;
    }
    const uint32_t na = 255 - a;
    return (a + na * (d >> 24) / 255) << 24 | (r + na * ((d >> 16) & 255) / 255) << 16 |
           (g + na * ((d >> 8) & 255) / 255) << 8 | (b + na * (d & 255) / 255);
}

// SDL's blend of a picture without colour or alpha change, one to one, over `count` pixels: a
// clear pixel leaves the target, an opaque one replaces it, and the others mix each channel
// (the target's alpha too) as the sum of the two products shifted down by 8 bits.
void BlendPlain(const uint32_t* from, uint32_t* to, int count);
void BlendPlainScalar(const uint32_t* from, uint32_t* to, int count);

// `BlendPixel` of the modulation and the mode over `count` pixels.
void BlendModulated(const Modulation& m, bool additive, const uint32_t* from, uint32_t* to, int count);
void BlendModulatedScalar(const Modulation& m, bool additive, const uint32_t* from, uint32_t* to, int count);

}  // namespace engine::render
