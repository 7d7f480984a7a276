// The span blends have a vector form on some targets and a scalar one on every target: both
// must set the same bytes, for every blend, on spans of every length and alignment, over
// pictures with clear, opaque and partly covered runs. (The painter tests hold the blends
// as a whole to SDL's own drawing.)
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Blend.h"

namespace {

using engine::render::Modulation;
using engine::render::Rgba8;

struct SpanCase {
    const char* name;
    bool plain;  // the one to one plain blend, with its own rounding
    bool additive;
    Modulation m;
};

class BlendSpans : public ::testing::TestWithParam<SpanCase> {};

// A picture span mixing runs of clear, opaque and partly covered pixels with random colours.
std::vector<uint32_t> PictureSpan(std::mt19937& rng, int count) {
    std::vector<uint32_t> span(static_cast<size_t>(count));
    uint32_t run = 0, kind = 0;
    for (uint32_t& px : span) {
        if (run == 0) {
            run = rng() % 9 + 1;
            kind = rng() % 4;
        }
        --run;
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? rng() % 256 : 1 + rng() % 254;
        px = a << 24 | (rng() & 0xFFFFFFu);
    }
    return span;
}

TEST_P(BlendSpans, VectorSetsTheScalarBytes) {
    const SpanCase& c = GetParam();
    std::mt19937 rng(1234);
    for (int round = 0; round < 6; ++round)
        for (int count = 0; count <= 67; ++count)
            for (int offset = 0; offset < 4; ++offset) {
                // Odd starts of both spans, independently of each other.
                const int fromOffset = (offset + round) % 4;
                std::vector<uint32_t> from = PictureSpan(rng, count + fromOffset);
                std::vector<uint32_t> target(static_cast<size_t>(count + offset));
                for (uint32_t& px : target) px = rng();
                if (round == 0)
                    for (uint32_t& px : target) px |= 0xFF000000u;  // an opaque screen
                std::vector<uint32_t> scalar = target;
                if (c.plain) {
                    engine::render::BlendPlain(from.data() + fromOffset, target.data() + offset, count);
                    engine::render::BlendPlainScalar(from.data() + fromOffset, scalar.data() + offset, count);
                } else {
                    engine::render::BlendModulated(c.m, c.additive, from.data() + fromOffset,
                                                   target.data() + offset, count);
                    engine::render::BlendModulatedScalar(c.m, c.additive, from.data() + fromOffset,
                                                         scalar.data() + offset, count);
                }
                ASSERT_EQ(target, scalar)
                    << "count " << count << ", offset " << offset << ", round " << round;
            }
}

Modulation Mod(Rgba8 mod, bool colour, bool alpha) {
    return {mod, colour, alpha};
}

INSTANTIATE_TEST_SUITE_P(
    Blends, BlendSpans,
    ::testing::Values(SpanCase{"Plain", true, false, {}}, SpanCase{"Blend", false, false, {}},
                      SpanCase{"BlendColour", false, false, Mod({200, 0, 255, 255}, true, false)},
                      SpanCase{"BlendAlpha", false, false, Mod({255, 255, 255, 1}, false, true)},
                      SpanCase{"BlendAlphaHalf", false, false, Mod({255, 255, 255, 128}, false, true)},
                      SpanCase{"BlendColourAlpha", false, false, Mod({17, 254, 99, 254}, true, true)},
                      SpanCase{"Add", false, true, {}},
                      SpanCase{"AddColour", false, true, Mod({255, 3, 140, 255}, true, false)},
                      SpanCase{"AddAlpha", false, true, Mod({255, 255, 255, 77}, false, true)},
                      SpanCase{"AddColourAlpha", false, true, Mod({0, 250, 128, 200}, true, true)}),
    [](const ::testing::TestParamInfo<SpanCase>& p) { return p.param.name; });

}  // namespace
