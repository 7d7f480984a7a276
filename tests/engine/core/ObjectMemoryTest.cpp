// The memory of objects and components: every object, whatever its size and alignment, gets
// memory of its own that starts where its class asks, and a destroyed object's block is handed
// to the next object of its size, even when it was deleted through its base class. Objects'
// lists of children and components live in the same blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectMemory.h"

using namespace engine;

namespace {

// A component carrying `N` bytes of its own, which it fills with a pattern and can check.
class Filled : public Component {
  public:
    virtual bool Intact() const = 0;
    virtual uintptr_t Alignment() const = 0;
};

template <size_t N, size_t Align = alignof(std::max_align_t)>
class alignas(Align) Sized : public Filled {
  public:
    explicit Sized(uint8_t seed) : seed_(seed) {
        for (size_t i = 0; i < N; ++i) bytes_[i] = static_cast<uint8_t>(seed + i * 7);
    }
    bool Intact() const override {
        for (size_t i = 0; i < N; ++i)
            if (bytes_[i] != static_cast<uint8_t>(seed_ + i * 7)) return false;
        return true;
    }
    uintptr_t Alignment() const override { return Align; }

  private:
    uint8_t seed_;
    uint8_t bytes_[N];
};

using Maker = std::unique_ptr<Filled> (*)(uint8_t);
template <class T>
std::unique_ptr<Filled> Make(uint8_t seed) {
    return std::make_unique<T>(seed);
}
// Sizes below, on and past a block's step and past the largest block; alignments of the default,
// a cache line and past it.
const Maker kMakers[] = {Make<Sized<1>>,       Make<Sized<40>>,     Make<Sized<100>>,      Make<Sized<400>>,
                         Make<Sized<1000>>,    Make<Sized<2100>>,   Make<Sized<4000>>,     Make<Sized<8, 64>>,
                         Make<Sized<300, 64>>, Make<Sized<8, 128>>, Make<Sized<3000, 128>>};

TEST(ObjectMemory, EveryObjectKeepsItsOwnAlignedBytesThroughAnyOrderOfMakingAndDestroying) {
    std::mt19937 rnd(7);
    std::vector<std::unique_ptr<Filled>> live;
    std::vector<std::unique_ptr<GameObject>> objects;
    const size_t inUseBefore = detail::CountObjectMemory().inUse;
    for (int round = 0; round < 4000; ++round) {
        const auto pick = rnd() % 10;
        if (pick < 5 || live.empty()) {
            live.push_back(kMakers[rnd() % std::size(kMakers)](static_cast<uint8_t>(rnd())));
            const auto at = reinterpret_cast<uintptr_t>(live.back().get());
            ASSERT_EQ(at % live.back()->Alignment(), 0u) << "round " << round;
        } else if (pick < 8) {
            const size_t i = rnd() % live.size();
            ASSERT_TRUE(live[i]->Intact()) << "round " << round << ": another object wrote into this one";
            live.erase(live.begin() + static_cast<long>(i));
        } else if (pick < 9 || objects.empty()) {
            objects.push_back(std::make_unique<GameObject>("o" + std::to_string(round)));
            GameObject& o = *objects.back();
            ASSERT_EQ(reinterpret_cast<uintptr_t>(&o) % 64, 0u);
            // Lists of children and components that grow in the blocks too.
            for (auto k = rnd() % 12; k > 0; --k) o.CreateChild("k");
            for (auto k = rnd() % 6; k > 0; --k) o.AddComponent<Sized<40>>(static_cast<uint8_t>(k));
        } else {
            objects.erase(objects.begin() + static_cast<long>(rnd() % objects.size()));
        }
    }
    for (const auto& f : live) EXPECT_TRUE(f->Intact());
    for (const auto& o : objects) {
        EXPECT_EQ(o->name().substr(0, 1), "o");
        for (size_t i = 0; i < o->childCount(); ++i) EXPECT_EQ(o->child(i).name(), "k");
        for (size_t i = 0; i < o->componentCount(); ++i)
            EXPECT_TRUE(static_cast<Filled&>(o->component(i)).Intact());
    }
    live.clear();
    objects.clear();
    EXPECT_EQ(detail::CountObjectMemory().inUse, inUseBefore) << "every block is given back";
}

TEST(ObjectMemory, ADestroyedObjectsBlockGoesToTheNextObjectOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds take every object from the ordinary heap";
#endif
    // Deleted through the base class, the block goes back to the blocks of the derived size.
    std::unique_ptr<Component> big = std::make_unique<Sized<600>>(1);
    void* const bigAt = big.get();
    big.reset();
    auto small = std::make_unique<Sized<8>>(2);
    EXPECT_NE(static_cast<void*>(small.get()), bigAt) << "a smaller object took a larger block";
    auto again = std::make_unique<Sized<600>>(3);
    EXPECT_EQ(static_cast<void*>(again.get()), bigAt);

    auto object = std::make_unique<GameObject>("a");
    void* const objectAt = object.get();
    object.reset();
    EXPECT_EQ(static_cast<void*>(std::make_unique<GameObject>("b").get()), objectAt);
}

}  // namespace
