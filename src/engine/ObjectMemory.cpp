#include "engine/ObjectMemory.h"

#include <array>
#include <cstdint>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = kLargestObjectBlock / kObjectBlockStep;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the rest of the chunk being carved
    char* end = nullptr;
    std::size_t inUse = 0;
    std::size_t carved = 0;
};

// Zero-initialised before any code runs, so objects made during static set-up find it ready;
// never torn down, as objects may die during static destruction. Chunks are never given back:
// what the scene held at its largest stays ready for it.
constinit std::array<SizeClass, kClasses> classes{};

bool Pooled(std::size_t bytes, std::size_t alignment) {
    return kPooled && bytes <= kLargestObjectBlock && alignment <= kObjectBlockStep;
}

// The size class of `bytes`: blocks of (index + 1) whole steps.
std::size_t ClassIndex(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kObjectBlockStep;
}

}  // namespace

void* TakeObjectMemory(std::size_t bytes, std::size_t alignment) {
    if (!Pooled(bytes, alignment))
        return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__
                   ? ::operator new(bytes, std::align_val_t(alignment))
                   : ::operator new(bytes);
    const std::size_t index = ClassIndex(bytes);
    SizeClass& c = classes[index];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        ++c.inUse;
        return b;
    }
    const std::size_t block = (index + 1) * kObjectBlockStep;
    if (static_cast<std::size_t>(c.end - c.next) < block) {
        c.next = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kObjectBlockStep)));
        c.end = c.next + kChunkBytes;
    }
    void* b = c.next;
    c.next += block;
    ++c.carved;
    ++c.inUse;
    return b;
}

void GiveObjectMemory(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (!block) return;
    if (!Pooled(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(block, std::align_val_t(alignment));
        else
            ::operator delete(block);
        return;
    }
    SizeClass& c = classes[ClassIndex(bytes)];
    --c.inUse;
    c.free = new (block) FreeBlock{c.free};
}

ObjectMemoryCounts CountObjectMemory() {
    ObjectMemoryCounts n;
    for (const SizeClass& c : classes) {
        n.inUse += c.inUse;
        n.carved += c.carved;
    }
    return n;
}

}  // namespace engine::detail
