/*
 * Generates random numbers from four 64-bit words of state, which a single seed fills. The draws
 * all rest on NextU64 and differ in how they map its bits. The sequence therefore depends on the
 * order and number of draws: an integer draw may take more than one value, and an empty integer
 * range takes none.
 */
#include "engine/Random.h"

#include "engine/Statics.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix moves its argument on with each call, so the four words differ even for seed 0. The
    // state must not be all zero, as the generator would then stay at zero.
    for (auto& v : s_) v = SplitMix(seed);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

namespace {
// Unbiased draw in [0, span) by Lemire's multiply-shift with rejection.
uint64_t Below(Random& r, uint64_t span) {
    while (true) {
        unsigned __int128 m = static_cast<unsigned __int128>(r.NextU64()) * span;
        uint64_t low = static_cast<uint64_t>(m);
        // (-span) % span is 2^64 mod span, the number of low values to reject to keep the draw
        // even. For span 10 it is 6, so a low of 0 to 5 draws again. It is always below span, so
        // the first test mostly saves the slow division.
        if (low >= span || low >= (-span) % span) return static_cast<uint64_t>(m >> 64);
    }
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the distance between two ints can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(*this, span)));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1;
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(*this, span)));
}

double Random::Value01() {
    // The top 53 bits fit a double exactly, so the result never rounds up to 1.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

float Random::Value() {
    return static_cast<float>(NextU64() >> 40) * 0x1.0p-24f;
}

float Random::Range(float min, float max) {
    // 24 bits mapped onto [0, 1] so that both ends can come up.
    float t = static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

bool Random::Chance(double probability) {
    // Strictly less, so 0 never succeeds and 1 always does.
    return Value01() < probability;
}

Random& Random::Game() {
    static Random game(1);
    static const StartValues startValues{game};
    return game;
}

}  // namespace engine
