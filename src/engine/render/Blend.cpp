/*
 * Blends spans of ARGB pixels onto a target, four at a time where the build has SSE2 and one at a
 * time elsewhere. The vector loops hand the last 0 to 3 pixels to the scalar forms, so both must
 * round alike, or a pixel's result would depend on its place in the span. Plain blends shift their
 * products down by 8 bits while modulated ones divide by 255, so a modulated blend with both flags
 * off is no substitute for a plain one.
 */
#include "engine/render/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {
namespace {

constexpr bool Div255HoldsForEveryProduct() {
    for (uint32_t x = 0; x <= 255 * 255; ++x)
        if (Div255(x) != x / 255) return false;
    return true;
}
// One wrong product stops the build: the scalar blends divide by 255 and the vector ones multiply
// and shift, and they agree only if this holds.
static_assert(Div255HoldsForEveryProduct());

template <bool Additive, bool Colour, bool Alpha>
void ModulatedScalar(const uint32_t* from, uint32_t* to, int count, Rgba8 mod) {
    for (int i = 0; i < count; ++i) to[i] = BlendPixel<Additive, Colour, Alpha>(from[i], to[i], mod);
}

#if defined(__SSE2__)
// Four pixels at a time, each channel widened to 16 bits (two pixels per register, channels
// in memory order b, g, r, a): every product of two channels fits, and x / 255 is `Div255`.

inline __m128i Div255x8(__m128i x) {
    // Taking the high half of the product is a shift by 16, and 7 more make the 23 of Div255. For
    // 255 × 128 = 32640 the high half is 16384, and 16384 >> 7 = 128.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each pixel's alpha in all four of its channels.
inline __m128i AlphaOf(__m128i wide) {
    // 0xFF picks lane 3 for all four places of each half, and lane 3 is the pixel's alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// The colour channels of two widened pixels; a full alpha channel of two widened pixels.
inline __m128i ColourLanes() {
    // The arguments run from the highest lane to the lowest, so the zeros fall on lanes 7 and 3,
    // the two alphas.
    return _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
}
inline __m128i AlphaFull() {
    return _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
}

void PlainSse2(const uint32_t* from, uint32_t* to, int count) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), opaqueAlpha = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, opaqueAlpha);
        // Groups that are wholly clear or wholly opaque skip the mixing; in any other group all
        // four pixels are mixed and the right result is picked per pixel below.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(to + i);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        const auto mix = [&](__m128i sw, __m128i dw) {
            const __m128i sa = AlphaOf(sw);
            // With 255 in the source's alpha lane, alpha goes through the same sum as the colours,
            // as mix(24, 255) does in the scalar form. The largest product, 255 × 255 = 65025,
            // still fits 16 unsigned bits.
            sw = _mm_or_si128(_mm_and_si128(sw, ColourLanes()), AlphaFull());
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, sa), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(full, sa)), 8));
        };
        const __m128i mixed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                               mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // Clear pixels take the target and opaque ones the source, bit for bit. The mix would
        // darken them: alpha 0 over a channel of 255 gives (255 × 255) >> 8 = 254.
        const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, kept)));
    }
    BlendPlainScalar(from + i, to + i, count - i);
}

template <bool Additive, bool Colour, bool Alpha>
void ModulatedSse2(const uint32_t* from, uint32_t* to, int count, Rgba8 mod) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alphaMod = _mm_set1_epi16(mod.a);
    // The 255 in the alpha lanes lets alpha through the colour change untouched, as 255 × 255 /
    // 255 = 255.
    const __m128i colourMod = _mm_set_epi16(255, mod.r, mod.g, mod.b, 255, mod.r, mod.g, mod.b);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Clear picture pixels leave the target as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(to + i);
        const __m128i d = _mm_loadu_si128(at);
        // The picture's channels times its (changed) alpha; its alpha lane holds the alpha itself
        // for a blend (255 times it) and nothing for an addition, which keeps the target's.
        const auto coloured = [&](__m128i sw, __m128i& a) {
            a = AlphaOf(sw);
            if constexpr (Alpha) a = Div255x8(_mm_mullo_epi16(a, alphaMod));
            sw = _mm_and_si128(sw, ColourLanes());
            if constexpr (!Additive) sw = _mm_or_si128(sw, AlphaFull());
            if constexpr (Colour) sw = Div255x8(_mm_mullo_epi16(sw, colourMod));
            return Div255x8(_mm_mullo_epi16(sw, a));
        };
        __m128i aLo, aHi;
        const __m128i lo = coloured(_mm_unpacklo_epi8(s, zero), aLo);
        const __m128i hi = coloured(_mm_unpackhi_epi8(s, zero), aHi);
        if constexpr (Additive) {
            // The bytes are added with saturation, so 200 + 100 stays at 255. The source's alpha
            // lane is 0 here, which leaves the target's alpha as it was.
            _mm_storeu_si128(at, _mm_adds_epu8(_mm_packus_epi16(lo, hi), d));
        } else {
            const auto over = [&](__m128i sw, __m128i a, __m128i dw) {
                // Clear pixels need no mask here, unlike in PlainSse2: alpha 0 gives 0 + d × 255 /
                // 255 = d exactly. This also covers an alpha that the modulation brought down to
                // 0.
                return _mm_add_epi16(sw, Div255x8(_mm_mullo_epi16(dw, _mm_sub_epi16(full, a))));
            };
            _mm_storeu_si128(at, _mm_packus_epi16(over(lo, aLo, _mm_unpacklo_epi8(d, zero)),
                                                  over(hi, aHi, _mm_unpackhi_epi8(d, zero))));
        }
    }
    ModulatedScalar<Additive, Colour, Alpha>(from + i, to + i, count - i, mod);
}
#endif

}  // namespace

void BlendPlainScalar(const uint32_t* from, uint32_t* to, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = from[i], a = s >> 24;
        if (a == 0) continue;
        if (a == 255) {
            to[i] = s;
            continue;
        }
        const uint32_t d = to[i], na = 255 - a;
        const auto mix = [&](int shift, uint32_t sc) {
            // Each product is shifted before the sum, and the vector form must do the same. White
            // at alpha 128 over white gives 127 + 126 = 253, where shifting the sum once would
            // give 254.
            return (((sc * a) >> 8) + ((((d >> shift) & 255) * na) >> 8)) << shift;
        };
        to[i] = mix(24, 255) | mix(16, (s >> 16) & 255) | mix(8, (s >> 8) & 255) | mix(0, s & 255);
    }
}

void BlendPlain(const uint32_t* from, uint32_t* to, int count) {
#if defined(__SSE2__)
    PlainSse2(from, to, count);
#else
    BlendPlainScalar(from, to, count);
#endif
}

void BlendModulatedScalar(const Modulation& m, bool additive, const uint32_t* from, uint32_t* to, int count) {
    // The flags become template arguments here, so one of eight loops is chosen once for the whole
    // span.
    ByBlendKind(m, additive, [&]<bool Add, bool Colour, bool Alpha>() {
        ModulatedScalar<Add, Colour, Alpha>(from, to, count, m.mod);
    });
}

void BlendModulated(const Modulation& m, bool additive, const uint32_t* from, uint32_t* to, int count) {
#if defined(__SSE2__)
    ByBlendKind(m, additive, [&]<bool Add, bool Colour, bool Alpha>() {
        ModulatedSse2<Add, Colour, Alpha>(from, to, count, m.mod);
    });
#else
    BlendModulatedScalar(m, additive, from, to, count);
#endif
}

}  // namespace engine::render
