#pragma once

#include <cstddef>
#include <new>

// The memory of scene objects and components. A block is taken from the free blocks of its
// size (whole cache lines, up to kLargestObjectBlock bytes) or carved from a large chunk, and a
// freed block goes back to the blocks of its size for the next object of that size. Objects of
// one size so lie side by side, mostly in the order they were made, instead of spread over the
// heap between the strings, vectors and records made with them: the frame's walks over
// thousands of objects and components read memory in runs. Every block starts on a cache line.
// Larger or more strictly aligned objects come from the ordinary heap. Main thread only, as
// every object is (the file writer's thread makes none). Sanitizer builds take every block from
// the ordinary heap, so that its checks see each object's memory on its own.
namespace engine::detail {

inline constexpr std::size_t kObjectBlockStep = 64;
inline constexpr std::size_t kLargestObjectBlock = 2048;

void* TakeObjectMemory(std::size_t bytes, std::size_t alignment);
void GiveObjectMemory(void* block, std::size_t bytes, std::size_t alignment) noexcept;

// The blocks in use and carved so far, over all sizes, for tests and benchmarks.
struct ObjectMemoryCounts {
    std::size_t inUse = 0;
    std::size_t carved = 0;
};
ObjectMemoryCounts CountObjectMemory();

// An allocator that keeps a container's storage in these blocks (an object's lists of children
// and components, which every walk reads with the object).
template <class T>
struct InObjectBlocksAllocator {
    using value_type = T;
    InObjectBlocksAllocator() = default;
    template <class U>
    InObjectBlocksAllocator(const InObjectBlocksAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeObjectMemory(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveObjectMemory(p, n * sizeof(T), alignof(T)); }
    friend bool operator==(const InObjectBlocksAllocator&, const InObjectBlocksAllocator&) { return true; }
};

// A base that keeps the objects of the classes made from it in these blocks (the scene's
// objects and components, and the records the frame walks with them). A delete through a base
// pointer with a virtual destructor hands back the size of the object's own class.
struct InObjectBlocks {
    static void* operator new(std::size_t bytes) {
        return TakeObjectMemory(bytes, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return TakeObjectMemory(bytes, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* p, std::size_t bytes) noexcept {
        GiveObjectMemory(p, bytes, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void operator delete(void* p, std::size_t bytes, std::align_val_t alignment) noexcept {
        GiveObjectMemory(p, bytes, static_cast<std::size_t>(alignment));
    }
};

}  // namespace engine::detail
