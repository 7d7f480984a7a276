#include "engine/Ref.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace engine::detail {

namespace {
// The table starts in static storage (slot 0 alone), so that handles work before the first
// object is made and after the last one is gone; the first growth moves it to the heap.
uint32_t firstGenerations[1] = {0};
// Slots given back, taken again last in first out.
constinit uint32_t* freeSlots = nullptr;
constinit uint32_t freeCount = 0;
constinit uint32_t freeCapacity = 0;
constinit uint32_t slotCount = 1;  // slot 0 is taken for empty handles
constinit uint32_t slotCapacity = 1;

void* Grow(void* block, size_t bytes, size_t keep) {
    void* grown = nullptr;
    if (block == firstGenerations) {
        grown = std::malloc(bytes);
        if (grown) std::memcpy(grown, block, keep);
    } else {
        grown = std::realloc(block, bytes);
    }
    if (!grown) throw std::bad_alloc();
    return grown;
}
}  // namespace

constinit uint32_t* lifeGenerations = firstGenerations;

LifeSlot TakeLifeSlot() {
    if (freeCount > 0) {
        uint32_t slot = freeSlots[--freeCount];
        return {slot, lifeGenerations[slot]};
    }
    if (slotCount == slotCapacity) {
        uint32_t capacity = slotCapacity * 2;
        lifeGenerations = static_cast<uint32_t*>(
            Grow(lifeGenerations, sizeof(uint32_t) * capacity, sizeof(uint32_t) * slotCount));
        slotCapacity = capacity;
    }
    uint32_t slot = slotCount++;
    // Generations start at 1; 0 belongs to no object, see ReturnLifeSlot.
    lifeGenerations[slot] = 1;
    return {slot, 1};
}

void ReturnLifeSlot(uint32_t slot) {
    // A slot whose generation went round to 0 has had 2^32 - 1 objects and is retired for good
    // rather than reused: a handle to any of them could then never come back to life, however
    // long it is kept. Four bytes lost per four billion objects in one slot.
    if (lifeGenerations[slot] == 0) return;
    if (freeCount == freeCapacity) {
        uint32_t capacity = freeCapacity ? freeCapacity * 2 : 1024;
        freeSlots = static_cast<uint32_t*>(Grow(freeSlots, sizeof(uint32_t) * capacity, 0));
        freeCapacity = capacity;
    }
    freeSlots[freeCount++] = slot;
}

}  // namespace engine::detail
