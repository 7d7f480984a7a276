#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Affine2.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

// A named node of the one scene tree. Objects own their children and components; children
// keep their order (new ones go last). An object is in the scene when its parent chain
// reaches the scene root; objects outside it (templates, fresh objects not yet parented)
// run no hooks.
//
// Transform: local position, rotation about z in degrees and scale, relative to the parent;
// world values are derived from the parent chain. The world map (position, rotation and
// scale in the plane) is kept once worked out and marked stale, for the object and all below
// it, when a local transform or a parent changes.
namespace engine {

class alignas(64) GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: OnEnable/OnDisable run now on the subtree, and deactivation
    // stops the routines of its components.
    void SetActive(bool active);
    // Destroy has been called and takes effect at the end of this frame.
    bool IsBeingDestroyed() const { return destroying_; }
    bool InScene() const { return inScene_; }

    // --- tree ---
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return Kids().size(); }
    GameObject& child(size_t i) const { return *Kids()[i]; }
    // A snapshot of the children, safe to hold while the tree changes during the call.
    std::vector<GameObject*> Children() const;
    // Adds a detached object as the last child and answers it.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // Creates a new active object as the last child.
    GameObject& CreateChild(std::string name);
    // Moves this object under a new parent as its last child. With keepWorld the world
    // position, rotation and scale stay as they were; otherwise the local values stay.
    void SetParent(GameObject& newParent, bool keepWorld = true);
    // Takes this object out of its parent and hands it over; its hooks see a deactivation.
    std::unique_ptr<GameObject> Detach();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself as well
    // Slash path from the scene root ("canvas/ui_new/window").
    std::string Path() const;

    // --- transform ---
    // A write of the bits already held (an object that stands still, a bar over it, a canvas
    // placed again each frame) keeps the kept world maps of the subtree: working them out
    // again would give the same values. The test is on bits, so a zero of the other sign or a
    // different NaN is still written. A position write marks the layout either way, as the
    // canvas reads a written position as a placement.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (!SameBits(localPosition_, p)) {
            localPosition_ = p;
            if (!worldStale_) MarkWorldStale();
        }
        if (!layoutTouched_) TouchLayout();
    }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) {
        if (SameBits(localRotation_, degrees)) return;
        localRotation_ = degrees;
        if (!worldStale_) MarkWorldStale();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (SameBits(localScale_, s)) return;
        localScale_ = s;
        if (!worldStale_) MarkWorldStale();
    }
    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees about z
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // A number that is new each time the world placement is worked out again, and 0 while it
    // is out of date: while it stays the same, neither this object's placement nor any of its
    // ancestors' (nor its parentage) changed.
    uint64_t worldStamp() const { return worldStale_ ? 0 : worldStamp_; }

    // --- components ---
    // Components pending a destroy are still found until the end of the frame.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first from this object; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    size_t componentCount() const { return components_.size(); }
    Component& component(size_t i) const { return *components_[i]; }
    // Where the lists of components and children lie in memory, for walks over thousands of
    // objects that ask for them ahead of their use (nothing is read through these).
    const void* componentSlots() const { return components_.data(); }
    const void* childSlots() const { return children_.data(); }
    // The hooks (Component::hooks) its components declare, all together.
    uint16_t componentHooks() const { return componentHooks_; }

    // Visits this object and its descendants depth first, parents before children.
    template <class F>
    void Walk(F&& visit, bool includeInactive = true);

    // --- interface layout ---
    // Whether something that places an interface rectangle (a local position, a parent, a
    // rectangle's values, a component, the activation) changed on this object or below it
    // since the canvas last laid it out. The canvas update walks only touched subtrees (and
    // those whose parent rectangle changed) and clears the mark behind it.
    bool layoutTouched() const { return layoutTouched_; }
    // Marks this object and its ancestors up to the first one already marked.
    void TouchLayout();
    // Clears this object's mark, and drops from touchedChildren() the children whose marks
    // are cleared.
    void ClearLayoutTouch();
    // Every child with a mark (in no particular order), so that a walk below an unchanged
    // rectangle visits those alone instead of every child.
    const std::vector<GameObject*>& touchedChildren() const { return touchedKids_; }

  private:
    friend class detail::SceneCore;
    Component& AttachComponent(std::unique_ptr<Component> c,
                               std::unique_ptr<Component> (*cloner)(const Component&), uint16_t hooks);
    template <class F>
    void WalkImpl(F& visit, bool includeInactive);
    template <class T>
    static T* As(Component* c);
    // Lists kept in the object blocks, beside the lists of the objects made with this one.
    template <class T>
    using List = std::vector<T, detail::InObjectBlocksAllocator<T>>;
    // The children, with the slots of destroyed ones closed first.
    const List<std::unique_ptr<GameObject>>& Kids() const {
        if (holes_) CloseHoles();
        return children_;
    }
    void CloseHoles() const;
    // This object's place in its parent's children_ (empty slots counted): the kept place when
    // it still holds, else found by a scan and kept.
    size_t SlotInParent() const;
    // Takes this object out of its parent's children_, leaving an empty slot.
    std::unique_ptr<GameObject> TakeFromParent();
    // Adds an object as the last of the children.
    void Append(std::unique_ptr<GameObject> child);
    template <class V>
    static bool SameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    // Marks the kept world map stale here and below. A stale object has only stale objects
    // below it, so the walk stops at the first one already marked.
    void MarkWorldStale();
    // Adds this object to its parent's touchedChildren(), or takes it out.
    void ListTouched();
    void UnlistTouched();
    friend struct detail::Affine2;
    const detail::Affine2& WorldMap() const;

    // The fields are ordered by what the frame reads: the first 64 bytes hold what every walk
    // down the tree asks of an object (its flags, parent and children), the next 64 its
    // components and local placement, then the kept world map and the layout marks; the name
    // and tag, read only by lookups, come last. Objects start on a cache line, so a walk that
    // visits thousands of them waits on two lines of each instead of three or four.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only while in the scene
    bool inScene_ = false;
    bool destroying_ = false;
    // New objects count as touched. A mark always has its ancestors marked too, except at an
    // inactive object the canvas update passed over (its activation marks them again).
    bool layoutTouched_ = true;
    mutable bool worldStale_ = true;
    uint16_t componentHooks_ = 0;  // kept with components_; worked out again when one goes
    GameObject* parent_ = nullptr;
    // A destroyed child leaves an empty slot behind (see SceneCore::DestroyNow), closed the
    // next time the children are looked at: the end of a frame that destroys many siblings
    // shifts the rest once instead of once per object.
    mutable List<std::unique_ptr<GameObject>> children_;
    mutable uint32_t holes_ = 0;
    // Where this object last stood in its parent's children_; checked before it is used, so a
    // place that went out of date only costs a scan.
    mutable uint32_t siblingSlot_ = 0;
    List<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    static constexpr uint32_t kNotListed = UINT32_MAX;
    uint32_t touchedSlot_ = kNotListed;  // place in the parent's touchedKids_
    int layer_ = 0;
    mutable detail::Affine2 world_{};
    mutable uint64_t worldStamp_ = 0;
    std::vector<GameObject*> touchedKids_;
    std::string name_;
    std::string tag_ = "Untagged";
};

// --- template members ---

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes Component types");
    std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner,
                                           Component::DeclaredHooks<T>()));
}

// A final class has no subclasses, so a component is one exactly when its type is that
// class: the cheap type test answers it, without a cast walking the class tree.
template <class T>
T* GameObject::As(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : Kids()) {
        if (!includeInactive && !c->activeSelf_) continue;
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->Walk(
        [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class F>
void GameObject::Walk(F&& visit, bool includeInactive) {
    WalkImpl(visit, includeInactive);
}

template <class F>
void GameObject::WalkImpl(F& visit, bool includeInactive) {
    if (!includeInactive && !activeSelf_) return;
    visit(*this);
    for (GameObject* c : Children()) c->WalkImpl(visit, includeInactive);
}

}  // namespace engine
