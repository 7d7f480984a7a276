#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
// Hooks that throw are logged and the frame goes on.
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
    uint64_t creationIndex_ = 0;
    uint64_t addedFrame_ = 0;
    size_t updateSlot_ = 0;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    std::vector<std::shared_ptr<detail::StepState>> routines_;
};

}  // namespace engine
