#pragma once

#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Prefetch.h"

// Asking ahead for an object's parts, for the walks over thousands of objects (drawing, layout,
// the renderers' order): each step reads only what an earlier one asked for.
namespace engine {

// The object's list of components (reads the object).
inline void PrefetchComponentList(const GameObject& obj) {
    if (obj.componentCount()) Prefetch(obj.componentSlots(), obj.componentCount() * sizeof(void*));
}

// The first `bytes` of each of the object's components (reads its list).
inline void PrefetchComponents(const GameObject& obj, size_t bytes) {
    for (size_t i = 0; i < obj.componentCount(); ++i) Prefetch(&obj.component(i), bytes);
}

}  // namespace engine
