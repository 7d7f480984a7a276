#pragma once

#include <cstdint>

// The game's seedable random source (xoshiro256**), with its own integer and float
// mappings so that a seed gives the same sequence on every build.
namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Integer in [minInclusive, maxExclusive); answers min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Integer in [minInclusive, maxInclusive].
    int RangeInclusive(int minInclusive, int maxInclusive);
    // Float in [min, max].
    float Range(float min, float max);
    // Float in [0, 1).
    float Value();
    double Value01();
    bool Chance(double probability);  // true with the given probability

    // The game's shared source; seeded by the runtime (--seed).
    static Random& Game();

  private:
    uint64_t s_[4];
};

}  // namespace engine
