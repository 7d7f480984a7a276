#pragma once

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/Component.h"

// The component as a T when its class is a T (or derives from one), else null: what
// dynamic_cast answers, learnt once per class and looked up by the class's type record
// afterwards. The drawing walks ask this of every component of thousands of objects each
// frame, and a failing dynamic_cast compares type names, which costs far more.
namespace engine::render {

template <class T>
T* ComponentAs(Component& c) {
    // Keyed by the type record's address; a class whose record is duplicated (across shared
    // libraries) is only learnt twice.
    static std::unordered_map<const std::type_info*, bool> isA;
    auto [it, fresh] = isA.try_emplace(&typeid(c), false);
    if (fresh) it->second = dynamic_cast<T*>(&c) != nullptr;
    if (!it->second) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(&c);
    else
        return dynamic_cast<T*>(&c);  // an interface beside Component
}

}  // namespace engine::render
