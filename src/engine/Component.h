#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Ref.h"

// Behaviour attached to a scene object. Derive from it and override the hooks you need:
//
//   Awake       once, when the component is added to an active object, otherwise on the
//               object's first activation
//   OnEnable    after Awake and whenever component and object both become enabled/active
//   Start       once, before the first Update: in the frame after the component was added
//   FixedUpdate every fixed step of game time; Update and LateUpdate every frame
//   OnDisable   when the component or its object stops being enabled/active
//   OnDestroy   at the end of the frame its destroy takes effect in (only if it awoke)
//
// Components run in creation order. A component owns the routines it starts: they stop
// when its object is deactivated or destroyed (disabling the component alone does not).
// Hooks that throw are logged and the frame goes on. The frame calls FixedUpdate, Update and
// LateUpdate only on components whose class (or a base below Component) declares them, and
// the physics step makes stay events only for pairs where a component declares the handler,
// so the many components that only hold data cost those passes nothing.
namespace engine {

class GameObject;
class CloneMap;
class Collider;
class Collision;
namespace detail {
struct StepState;
class SceneCore;
}  // namespace detail
template <class T>
class Task;

class Component : public Object {
  public:
    Component() = default;
    // Copies keep only the enabled flag and the derived class's own fields; Instantiate
    // uses this to clone components.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }

    bool enabled() const { return enabled_; }
    // Takes effect at once: OnEnable/OnDisable run now when the object is active.
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsBeingDestroyed() const { return destroying_; }

    // Starts a routine owned by this component; the step has already run up to its first
    // wait. It stops (its frame is destroyed) when the object is deactivated or destroyed.
    // Answers a handle for StopRoutine.
    std::weak_ptr<detail::StepState> StartRoutine(Task<void>&& step);
    void StopRoutine(const std::weak_ptr<detail::StepState>& routine);
    void StopAllRoutines();
    size_t RunningRoutineCount() const;

    // Lifecycle hooks; see the class comment.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application hooks, sent to components on active objects.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics events, delivered after the step in which they happened.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Called on a fresh copy made by Instantiate, once the whole copy exists, so that handles
    // into the copied subtree can be pointed at their copies.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    uint64_t creationIndex() const { return creationIndex_; }

    // The hooks of the class that a frame or a physics step may call, as bits.
    enum Hook : uint16_t {
        kFixedUpdate = 1 << 0,
        kUpdate = 1 << 1,
        kLateUpdate = 1 << 2,
        kTriggerEnter = 1 << 3,
        kTriggerStay = 1 << 4,
        kTriggerExit = 1 << 5,
        kCollisionEnter = 1 << 6,
        kCollisionStay = 1 << 7,
        kCollisionExit = 1 << 8,
    };
    // The hooks class T declares, found at compile time when a T is added.
    template <class T>
    static constexpr uint16_t DeclaredHooks();
    uint16_t hooks() const { return hooks_; }

  private:
    friend class GameObject;
    friend class detail::SceneCore;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroying_ = false;
    bool registered_ = false;
    bool startQueued_ = false;  // in the scene's list of components waiting for Start
    uint64_t creationIndex_ = 0;
    uint64_t addedFrame_ = 0;
    size_t updateSlot_ = 0;
    size_t hookSlot_[3] = {0, 0, 0};  // places in the scene's FixedUpdate, Update and LateUpdate lists
    uint16_t hooks_ = 0;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    std::vector<std::shared_ptr<detail::StepState>> routines_;
};

template <class T>
constexpr uint16_t Component::DeclaredHooks() {
    // A hook T does not declare (nor any class between it and Component) is Component's own.
    uint16_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kLateUpdate;
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) h |= kTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) h |= kTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) h |= kTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>) h |= kCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>) h |= kCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>) h |= kCollisionExit;
    return h;
}

}  // namespace engine
