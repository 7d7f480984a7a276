#pragma once

#include <cstddef>

namespace engine {

// Asks for the cache lines of the `bytes` bytes at `at` ahead of their use (walks over objects
// spread on the heap overlap their memory waits this way); changes nothing else.
inline void Prefetch(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(p + off);
}

}  // namespace engine
