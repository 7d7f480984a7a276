#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/Component.h"

// The component as a T when its class is a T (or derives from one), else null: what
// dynamic_cast answers, learnt once per class and looked up by the class's type record
// afterwards. The drawing walks ask this of every component of thousands of objects each
// frame, and a failing dynamic_cast compares type names, which costs far more.
namespace engine::render {

// What a question about a component's class answers, learnt once per class: a small table
// by the address of the class's type record, in front of a map of every class seen (a
// class whose record is duplicated across shared libraries is only learnt twice).
template <class V>
class ClassMemo {
  public:
    template <class Learn>
    V Get(const Component& c, Learn&& learn) {
        const std::type_info* type = &typeid(c);
        Slot& slot = slots_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (slot.type == type) return slot.value;
        auto [it, fresh] = all_.try_emplace(type, V{});
        if (fresh) it->second = learn();
        slot = {type, it->second};
        return slot.value;
    }

  private:
    struct Slot {
        const std::type_info* type = nullptr;
        V value{};
    };
    static constexpr std::size_t kSlots = 64;
    Slot slots_[kSlots];
    std::unordered_map<const std::type_info*, V> all_;
};

template <class T>
T* ComponentAs(Component& c) {
    static ClassMemo<bool> isA;
    if (!isA.Get(c, [&] { return dynamic_cast<T*>(&c) != nullptr; })) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(&c);
    else
        return dynamic_cast<T*>(&c);  // an interface beside Component
}

}  // namespace engine::render
