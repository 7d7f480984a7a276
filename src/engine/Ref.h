#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

// Weak handles to scene objects and components. Hold objects across frames only through a
// Ref: it tests false once its target has been destroyed (at the end of the frame the
// destroy took effect in), so a step that waited can see that its target is gone.
namespace engine {

// Shared between an object and every handle to it; flipped once when the object dies.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Object {
  public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

  protected:
    void MarkDead() { life_->alive = false; }

  private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}
    Ref(T& target) : ptr_(&target), life_(target.Life()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it has been destroyed.
    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two handles are equal when they name the same live target (all dead handles are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
