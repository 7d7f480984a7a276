#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/ObjectMemory.h"

// Weak handles to scene objects and components. Hold objects across frames only through a
// Ref: it tests false once its target has been destroyed (at the end of the frame the
// destroy took effect in), so a step that waited can see that its target is gone.
//
// Every object holds a slot in one dense table of generations and remembers the generation
// the slot had when it took it. Dying moves the slot's generation on; a handle keeps the
// slot and the generation it saw, and is alive while the two still agree. A check is one
// read of a packed table instead of a token of its own on the heap, and copying a handle
// counts nothing.
namespace engine {

namespace detail {
// The table, indexed by slot. Slot 0 is never handed out and holds 0 for good, so an empty
// handle (slot 0, generation 0) reads as its own null pointer without a test of its own.
// Grown by reallocation (handles keep indices, never addresses) and never freed: objects may
// die during static destruction, after everything else is gone. Main thread only, like every
// object (the file writer's thread makes none).
extern uint32_t* lifeGenerations;
struct LifeSlot {
    uint32_t slot;
    uint32_t generation;
};
LifeSlot TakeLifeSlot();
void ReturnLifeSlot(uint32_t slot);
}  // namespace detail

// Base of everything a Ref can point at.
class Object : public detail::InObjectBlocks {
  public:
    Object() : life_(detail::TakeLifeSlot()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : life_(detail::TakeLifeSlot()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        MarkDead();
        detail::ReturnLifeSlot(life_.slot);
    }

    bool IsAlive() const { return detail::lifeGenerations[life_.slot] == life_.generation; }

  protected:
    void MarkDead() {
        if (IsAlive()) ++detail::lifeGenerations[life_.slot];
    }

  private:
    template <class T>
    friend class Ref;
    detail::LifeSlot life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) *this = Ref(target, target->Object::life_);
    }
    Ref(T& target) : Ref(&target, target.Object::life_) {}
    // A live handle converts to one on the same life; a dead one to an empty handle (which
    // reads the same), without looking at the gone target.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (U* p = other.Get()) *this = Ref(p, other.life_);
    }

    // The target, or null once it has been destroyed.
    T* Get() const { return detail::lifeGenerations[life_.slot] == life_.generation ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() { *this = Ref(); }

    // Two handles are equal when they name the same live target (all dead handles are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    template <class U>
    friend class Ref;
    Ref(T* target, detail::LifeSlot life) : ptr_(target), life_(life) {}

    T* ptr_ = nullptr;
    detail::LifeSlot life_{0, 0};
};

}  // namespace engine
