/*
 * Runs the life of one tree of objects: waking, starting, updating, searching, copying and
 * destroying. A component is registered when its object enters the tree, gets Awake and OnEnable
 * on activation, and waits in a queue until RunStarts lets it join the per-frame walks. Hooks may
 * change the tree while a walk is under way, so walks work on copied lists or fixed index ranges,
 * removal leaves null slots, and only ProcessDestroys closes those gaps. Destroys requested
 * through the free functions wait in a heap ordered by game time. The lookups and templates
 * further down reach the scene through SceneCore::Current.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <map>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Time.h"

namespace engine {
namespace detail {
namespace {

// Set by the constructor and cleared as the last step of the destructor, so hooks that run during
// teardown still reach the scene through Current().
SceneCore* gCore = nullptr;

// The order of the pending-destroy heap: the earliest due time on top, then the earliest asked.
bool LaterDestroy(const SceneCore::PendingDestroy& a, const SceneCore::PendingDestroy& b) {
    // The standard heap functions keep the greatest element at the front, so the comparison is
    // reversed: an entry due at 5 counts as less than one due at 3, and the one due at 3 comes out
    // first.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

// The hook of each per-hook update list: FixedUpdate, Update, LateUpdate.
constexpr uint16_t kHookBits[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};

// Runs one hook and logs whatever it throws, so that a failing component cannot cut short the walk
// it is called from or leave the scene's flags half updated. The component must outlive the hook,
// because the log line asks it for its object's path.
template <class Fn>
void Call(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError(std::string("Unhandled exception in ") + hook + " of '" + c.gameObject().Path() +
                 "': " + e.what());
    } catch (...) {
        LogError(std::string("Unhandled exception in ") + hook + " of '" + c.gameObject().Path() + "'");
    }
}

// A list borrowed for one walk and given back with its storage, so that the frames that
// create and destroy many objects reuse the same few buffers. Walks nest (a hook may create or
// destroy more), so each borrow takes a list of its own. The pool holds only empty lists.
template <class T>
class Scratch {
  public:
    Scratch() {
        auto& pool = Pool();
        if (!pool.empty()) {
            list_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~Scratch() {
        // Cleared before it goes back, so that a pooled list holds no stale pointers or Refs.
        list_.clear();
        // A list grown by a rare huge walk (a whole scene torn down) is not kept.
        if (list_.capacity() <= kKeepCapacity) Pool().push_back(std::move(list_));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

  private:
    static constexpr size_t kKeepCapacity = 4096;
    // Never destroyed, so that a scene torn down while statics go still finds it.
    static std::vector<std::vector<T>>& Pool() {
        static auto* pool = new std::vector<std::vector<T>>;
        return *pool;
    }
    std::vector<T> list_;
};

// Objects of a subtree, parents before children.
void Collect(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (size_t i = 0; i < obj.childCount(); ++i) Collect(obj.child(i), out);
}

// The object's components as they are now, for walks whose hooks may add more.
std::vector<Component*>& ComponentsOf(const GameObject& obj, std::vector<Component*>& out) {
    out.clear();
    for (size_t i = 0; i < obj.componentCount(); ++i) out.push_back(&obj.component(i));
    return out;
}

// The children of `o` that the marking walks go to next, pushed so that the first child is
// taken first.
template <class Keep>
void PushChildren(const GameObject& o, std::vector<GameObject*>& stack, Keep&& keep) {
    // Pushed last to first because the stack is taken from the back: children A, B, C go on as C,
    // B, A, so A and its whole subtree come before B, the same order as Collect.
    for (size_t i = o.childCount(); i-- > 0;)
        if (GameObject* c = &o.child(i); keep(*c)) stack.push_back(c);
}

}  // namespace

SceneCore::SceneCore() {
    assert(!gCore && "one scene at a time");
    gCore = this;
    root_ = std::make_unique<GameObject>("");
    // The root's flags are set by hand because it has no parent to take them from; everything
    // below derives its active state from this one.
    root_->inScene_ = true;
    root_->activeInHierarchy_ = true;
}

SceneCore::~SceneCore() {
    // Objects go while the root and gCore are still in place, since OnDisable and OnDestroy hooks
    // may look things up or ask for further destroys.
    DestroyAllNow();
    root_.reset();
    gCore = nullptr;
}

SceneCore* SceneCore::Current() {
    assert(gCore && "no scene: create an engine::Runtime first");
    return gCore;
}

// Enters the component in the update list and in one list for each hook it declares, and remembers
// its slot in each so that Unregister can find it without a search. Calling it again while
// registered does nothing. Leaving and re-entering the scene gives a new creation index and a
// place at the end of the lists.
void SceneCore::Register(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.creationIndex_ = nextCreation_++;
    c.updateSlot_ = updateList_.size();
    c.addedFrame_ = frame_;
    updateList_.push_back(&c);
    ++liveComponents_;
    for (int k = 0; k < 3; ++k) {
        if (!(c.hooks_ & kHookBits[k])) continue;
        c.hookSlot_[k] = hookLists_[k].size();
        hookLists_[k].push_back(&c);
        ++hookLive_[k];
    }
    // Queued even when inactive or disabled: RunStarts drops such an entry, and EnableComponent
    // queues it again later.
    QueueStart(c);
}

void SceneCore::QueueStart(Component& c) {
    // The flag keeps a component from standing in the queue twice when it is registered and then
    // enabled in the same frame; a component that has started is not queued again, even after
    // re-entering the scene.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(c);
}

void SceneCore::Unregister(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    // Nulled, not erased: erasing would shift the later entries, which would spoil their stored
    // slots and make a walk in progress skip a component. ProcessDestroys removes the holes later.
    updateList_[c.updateSlot_] = nullptr;
    --liveComponents_;
    for (int k = 0; k < 3; ++k) {
        if (!(c.hooks_ & kHookBits[k])) continue;
        hookLists_[k][c.hookSlot_[k]] = nullptr;
        --hookLive_[k];
    }
}

void SceneCore::OnComponentAdded(Component& c) {
    Register(c);
    GameObject& obj = c.gameObject();
    if (!obj.activeInHierarchy_) return;
    // Marked before the hook runs, so an Awake that switches its own object off and on again does
    // not get a second Awake from Activate.
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
    // Everything is checked again because Awake may have disabled the component, deactivated the
    // object or detached the component from it. If Awake already caused the enabling,
    // EnableComponent returns at once.
    if (c.enabled_ && obj.activeInHierarchy_ && c.owner_ == &obj) EnableComponent(c);
}

void SceneCore::EnableComponent(Component& c) {
    // enabledCalled_ keeps OnEnable and OnDisable strictly paired: a repeated enable does nothing,
    // and DisableComponent sends OnDisable only after an OnEnable. It is set before the hook so
    // that a nested call sees the new state.
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    // A component that waited inactive or disabled for its Start is due at the next frame.
    if (c.registered_) QueueStart(c);
    Call(c, "OnEnable", [&] { c.OnEnable(); });
}

void SceneCore::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

// Registers a whole subtree, parents first, so parents get lower creation indexes than their
// children. No hooks run here: the active flags are set to false so that a later Activate finds
// the objects still to be woken.
void SceneCore::OnEnteredScene(GameObject& obj) {
    Scratch<GameObject*> all;
    Scratch<Component*> comps;
    Collect(obj, *all);
    for (GameObject* o : *all) {
        o->inScene_ = true;
        o->activeInHierarchy_ = false;
        for (Component* c : ComponentsOf(*o, *comps)) Register(*c);
    }
}

// The counterpart of OnEnteredScene: it stops routines and gives up the list slots without sending
// hooks. DestroyNow has sent OnDisable and OnDestroy before it gets here.
void SceneCore::OnLeftScene(GameObject& obj) {
    Scratch<GameObject*> all;
    Scratch<Component*> comps;
    Collect(obj, *all);
    for (GameObject* o : *all) {
        o->inScene_ = false;
        o->activeInHierarchy_ = false;
        for (Component* c : ComponentsOf(*o, *comps)) {
            c->StopAllRoutines();
            Unregister(*c);
        }
    }
}

// Works in two passes: all flags are set before the first hook, so an Awake that looks at its
// children already sees them active. Children switched off by their own activeSelf_ are left out
// together with everything below them.
void SceneCore::Activate(GameObject& obj) {
    // Mark the newly active part of the subtree first, then run the hooks parents first.
    Scratch<GameObject*> woken, stack;
    stack->push_back(&obj);
    while (!stack->empty()) {
        GameObject* o = stack->back();
        stack->pop_back();
        o->activeInHierarchy_ = true;
        woken->push_back(o);
        PushChildren(*o, *stack, [](const GameObject& c) { return c.activeSelf_ && !c.activeInHierarchy_; });
    }
    Scratch<Ref<GameObject>> refs;
    Scratch<Component*> comps;
    // Held as Refs because a hook may destroy an object that is still waiting its turn; its Ref
    // then reads null and is skipped.
    refs->assign(woken->begin(), woken->end());
    for (auto& r : *refs) {
        GameObject* o = r.Get();
        if (!o || !o->activeInHierarchy_) continue;
        for (Component* c : ComponentsOf(*o, *comps)) {
            // The state is read again for each component: an earlier hook on this object may have
            // deactivated it, and the rest must then stay asleep until the next activation.
            if (!o->activeInHierarchy_) break;
            if (c->owner_ != o) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                Call(*c, "Awake", [&] { c->Awake(); });
            }
            if (c->enabled_ && o->activeInHierarchy_) EnableComponent(*c);
        }
    }
}

void SceneCore::Deactivate(GameObject& obj) {
    Scratch<GameObject*> sleeping, stack;
    stack->push_back(&obj);
    while (!stack->empty()) {
        GameObject* o = stack->back();
        stack->pop_back();
        // An object already inactive has nothing active below it, so its subtree is not entered
        // and gets no second OnDisable.
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        sleeping->push_back(o);
        PushChildren(*o, *stack, [](const GameObject&) { return true; });
    }
    Scratch<Ref<GameObject>> refs;
    Scratch<Component*> comps;
    refs->assign(sleeping->begin(), sleeping->end());
    // By now the entire subtree reads as inactive, so an OnDisable hook sees the final state
    // whichever object it looks at. Routines stop after OnDisable, which also ends those the hook
    // itself started.
    for (auto& r : *refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        for (Component* c : ComponentsOf(*o, *comps)) {
            DisableComponent(*c);
            c->StopAllRoutines();
        }
    }
}

void SceneCore::SetComponentEnabled(Component& c, bool on) {
    // The wish is stored even when the object is inactive; no hook runs then, and Activate reads
    // the flag when the object wakes. The component must have an owner.
    c.enabled_ = on;
    if (!c.owner_->activeInHierarchy_) return;
    if (on)
        EnableComponent(c);
    else
        DisableComponent(c);
}

// Sends each waiting component its one Start, before which EachUpdating passes it over. Components
// registered during this call carry the current frame number, so those made by a Start hook wait
// for a later frame.
void SceneCore::RunStarts(uint64_t frame) {
    frame_ = frame;
    Scratch<Ref<Component>> pending, keep;
    // Taken out by swap so that Start hooks can queue more components without disturbing this
    // loop.
    pending->swap(pendingStart_);
    // In creation order, as if every waiting component had kept its place in the queue. The
    // queue is mostly in that order already (components wait in the order they were made).
    auto byCreation = [](const Ref<Component>& a, const Ref<Component>& b) {
        const Component* x = a.Get();
        const Component* y = b.Get();
        // Dead Refs count as 0 and sort to the front, since real indexes begin at 1. They are
        // equal to each other, which keeps the ordering valid for the sort.
        return (x ? x->creationIndex_ : 0) < (y ? y->creationIndex_ : 0);
    };
    if (!std::is_sorted(pending->begin(), pending->end(), byCreation))
        std::sort(pending->begin(), pending->end(), byCreation);
    for (auto& r : *pending) {
        Component* c = r.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->registered_) continue;
        // With frame 7, a component registered during frame 6 passes and one stamped 7 is kept for
        // the next call. Its queued flag is put back so that enabling it meanwhile does not add a
        // second entry.
        if (c->addedFrame_ >= frame) {
            c->startQueued_ = true;
            keep->push_back(r);
            continue;
        }
        // Not active and enabled: EnableComponent queues it again when it becomes so.
        if (!c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is logged and not tried again, and the
        // component still takes part in updates.
        c->started_ = true;
        Call(*c, "Start", [&] { c->Start(); });
    }
    // Kept entries go ahead of those queued while the hooks ran; the next call sorts again if
    // creation order was broken.
    keep->insert(keep->end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(*keep);
}

template <class F>
void SceneCore::EachUpdating(int hook, F&& f) {
    // A reference, not a copy: hooks may register components and move the list's storage, so each
    // step indexes it anew. The length is fixed beforehand, so components appended during the walk
    // are not visited, while those removed read as null.
    const std::vector<Component*>& list = hookLists_[hook];
    size_t n = list.size();
    // The components and their objects lie all over the heap: their memory is asked for a few
    // places ahead, the component first and its object once the component has arrived.
    constexpr size_t kComponentAhead = 8, kOwnerAhead = 4;
    for (size_t i = 0; i < n; ++i) {
        if (i + kComponentAhead < n) __builtin_prefetch(list[i + kComponentAhead]);
        if (i + kOwnerAhead < n)
            if (const Component* ahead = list[i + kOwnerAhead]) __builtin_prefetch(ahead->owner_);
        Component* c = list[i];
        if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) f(*c);
    }
}

void SceneCore::RunFixedUpdate() {
    // The numbers 0, 1 and 2 given to EachUpdating here and below index hookLists_ and must match
    // the order of kHookBits.
    EachUpdating(0, [](Component& c) { Call(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
}

void SceneCore::RunUpdate() {
    EachUpdating(1, [](Component& c) { Call(c, "Update", [&] { c.Update(); }); });
}

void SceneCore::RunLateUpdate() {
    EachUpdating(2, [](Component& c) { Call(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

template <class Fn>
static void SendToActive(std::vector<Component*>& list, Fn&& fn) {
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Unlike EachUpdating, this asks neither for started_ nor for enabled_: a disabled
        // component on an active object gets the application messages too.
        if (c && c->owner() && c->owner()->activeInHierarchy()) fn(*c);
    }
}

void SceneCore::SendApplicationPause(bool paused) {
    SendToActive(updateList_,
                 [&](Component& c) { Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void SceneCore::SendApplicationFocus(bool focused) {
    SendToActive(updateList_, [&](Component& c) {
        Call(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    });
}

void SceneCore::SendApplicationQuit() {
    SendToActive(updateList_,
                 [&](Component& c) { Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

void SceneCore::ScheduleDestroy(GameObject& obj, double delay, double gameTime) {
    if (&obj == root_.get()) {
        LogError("Destroy refused: the scene root cannot be destroyed");
        return;
    }
    if (obj.destroying_) return;
    // Only an immediate request sets the mark and blocks later ones. After a request at time 10
    // with delay 5, due at 15, a call at 12 without delay still adds an entry due at 12; the entry
    // for 15 then finds its Ref null and does nothing.
    if (delay <= 0) obj.destroying_ = true;
    // A negative delay counts as zero, so the due time is never earlier than the moment of asking.
    pendingDestroy_.push_back({Ref<GameObject>(obj), {}, gameTime + std::max(0.0, delay), nextDestroy_++});
    std::push_heap(pendingDestroy_.begin(), pendingDestroy_.end(), LaterDestroy);
}

void SceneCore::ScheduleDestroy(Component& c, double delay, double gameTime) {
    if (c.destroying_) return;
    if (delay <= 0) c.destroying_ = true;
    pendingDestroy_.push_back({{}, Ref<Component>(c), gameTime + std::max(0.0, delay), nextDestroy_++});
    std::push_heap(pendingDestroy_.begin(), pendingDestroy_.end(), LaterDestroy);
}

void SceneCore::ProcessDestroys(double gameTime) {
    // Destroy hooks may destroy more; those made due now are handled in the same pass.
    // The due ones leave the heap and are destroyed in the order they were asked for.
    for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
        Scratch<PendingDestroy> due;
        while (!pendingDestroy_.empty() && pendingDestroy_.front().due <= gameTime) {
            std::pop_heap(pendingDestroy_.begin(), pendingDestroy_.end(), LaterDestroy);
            due->push_back(std::move(pendingDestroy_.back()));
            pendingDestroy_.pop_back();
        }
        if (due->empty()) break;
        // The heap yields by due time, so the batch is sorted again. At time 2.0, request 5 due at
        // 2.0 and request 7 due at 1.5 leave the heap as 7, 5 and are destroyed as 5, 7.
        std::sort(due->begin(), due->end(),
                  [](const PendingDestroy& a, const PendingDestroy& b) { return a.seq < b.seq; });
        for (auto& p : *due) {
            if (GameObject* o = p.obj.Get())
                DestroyNow(*o);
            else if (Component* c = p.comp.Get())
                DestroyComponentNow(*c);
        }
    }
    // Compact a list once it is mostly holes; slots are renumbered, order kept.
    if (updateList_.size() > 64 && liveComponents_ * 2 < updateList_.size()) {
        std::vector<Component*> compact;
        compact.reserve(liveComponents_);
        for (Component* c : updateList_)
            if (c) {
                c->updateSlot_ = compact.size();
                compact.push_back(c);
            }
        updateList_ = std::move(compact);
    }
    for (int k = 0; k < 3; ++k) {
        std::vector<Component*>& list = hookLists_[k];
        if (list.size() <= 64 || hookLive_[k] * 2 >= list.size()) continue;
        std::vector<Component*> compact;
        compact.reserve(hookLive_[k]);
        for (Component* c : list)
            if (c) {
                c->hookSlot_[k] = compact.size();
                compact.push_back(c);
            }
        list = std::move(compact);
    }
}

void SceneCore::DestroyNow(GameObject& obj) {
    obj.destroying_ = true;
    // Deactivate runs OnDisable hooks that may already remove the object, so a Ref tells whether
    // `obj` may still be touched. The same check follows the OnDestroy hooks.
    Ref<GameObject> self(obj);
    if (obj.activeInHierarchy_) Deactivate(obj);
    if (!self) return;
    Scratch<GameObject*> all;
    Collect(obj, *all);
    Scratch<Ref<GameObject>> refs;
    Scratch<Component*> comps;
    refs->assign(all->begin(), all->end());
    for (auto& r : *refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        o->destroying_ = true;
        for (Component* c : ComponentsOf(*o, *comps)) {
            c->destroying_ = true;
            c->StopAllRoutines();
            // A component that never woke gets no OnDestroy, just as it never got an Awake.
            if (c->awoken_) Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    if (!self) return;
    if (obj.inScene_) OnLeftScene(obj);
    if (GameObject* parent = obj.parent_) {
        // The slot is left empty and closed when the parent's children are next looked at,
        // so that the siblings destroyed at the end of one frame shift the rest only once.
        if (size_t at = obj.SlotInParent(); at < parent->children_.size()) {
            // Moving the owner out leaves a null slot, which holes_ counts. The object is unlinked
            // from its parent before it is freed, so its destructor no longer sees itself as part
            // of the tree.
            auto doomed = std::move(parent->children_[at]);
            ++parent->holes_;
            doomed->UnlistTouched();
            doomed->parent_ = nullptr;
            doomed.reset();
        }
    }
}

// Sends OnDisable, then OnDestroy, and gives up the update slots before the component leaves its
// owner's list.
void SceneCore::DestroyComponentNow(Component& c) {
    c.destroying_ = true;
    DisableComponent(c);
    c.StopAllRoutines();
    if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    Unregister(c);
    GameObject* owner = c.owner_;
    if (!owner) return;
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Taken out of the list before it is freed, so that code run by the destructor finds a
            // list without the dying component.
            auto doomed = std::move(*it);
            list.erase(it);
            doomed.reset();
            // Rebuilt from the remaining components, because another one may declare the same
            // hook; merely clearing the removed component's bits would lose it.
            owner->componentHooks_ = 0;
            for (const auto& kept : list) owner->componentHooks_ |= kept->hooks_;
            // A rectangle gone hands its children the parent's.
            owner->TouchLayout();
            for (size_t i = 0; i < owner->childCount(); ++i) owner->child(i).TouchLayout();
            break;
        }
}

// Leaves the root in place, so the scene can be filled again. The waiting destroys and starts are
// dropped, as they refer to the objects just torn down.
void SceneCore::DestroyAllNow() {
    if (!root_) return;
    for (GameObject* top : root_->Children()) {
        Ref<GameObject> r(top);
        if (r) DestroyNow(*top);
    }
    pendingDestroy_.clear();
    pendingStart_.clear();
}

// Builds a detached copy from the top down and notes each original with its copy in the map. No
// component hook is called here and nothing is registered, so the copy stays unknown to the scene
// until Clone adds it to a parent.
std::unique_ptr<GameObject> SceneCore::CloneTree(const GameObject& o, CloneMap& map, bool& failed) {
    auto n = std::make_unique<GameObject>(o.name_);
    n->tag_ = o.tag_;
    n->layer_ = o.layer_;
    n->activeSelf_ = o.activeSelf_;
    n->localPosition_ = o.localPosition_;
    n->localRotation_ = o.localRotation_;
    n->localScale_ = o.localScale_;
    map.objects_.emplace_back(&o, n.get());
    for (const auto& c : o.components_) {
        if (!c->cloner_) {
            LogError(std::string("Instantiate: a component of type ") + typeid(*c).name() + " on '" +
                     o.Path() + "' cannot be copied and was left out");
            failed = true;
            continue;
        }
        auto copy = c->cloner_(*c);
        copy->owner_ = n.get();
        copy->cloner_ = c->cloner_;
        // The hook bits go along with the copy, since Register uses them to choose its update
        // lists.
        copy->hooks_ = c->hooks_;
        n->componentHooks_ |= c->hooks_;
        map.components_.emplace_back(c.get(), copy.get());
        n->components_.push_back(std::move(copy));
    }
    for (const auto& child : o.Kids()) {
        auto cc = CloneTree(*child, map, failed);
        cc->parent_ = n.get();
        // A new object comes marked for layout, so its parent lists it.
        cc->ListTouched();
        n->Append(std::move(cc));
    }
    return n;
}

GameObject& SceneCore::Clone(const GameObject& original, GameObject& parent, const Vec3* worldPosition,
                             float worldRotation) {
    CloneMap map;
    bool failed = false;
    auto copy = CloneTree(original, map, failed);
    // CloneMap finds entries by binary search on the original's address, so both lists must be
    // sorted before the first OnCloned hook uses the map.
    std::sort(map.objects_.begin(), map.objects_.end());
    std::sort(map.components_.begin(), map.components_.end());
    if (worldPosition) {
        // Placed before it wakes, so Awake already sees its final position.
        copy->localPosition_ = parent.InverseTransformPoint(*worldPosition);
        // Local rotation is the world rotation less the parent's: 90 under a parent at 30 gives
        // 60. Without a world position, the worldRotation argument is ignored and the original's
        // local transform stays.
        copy->localRotation_ = worldRotation - parent.rotation();
    }
    Scratch<GameObject*> all;
    Scratch<Component*> comps;
    Collect(*copy, *all);
    // OnCloned runs while the copy is still detached, so references are remapped before the copy
    // becomes part of the parent's tree.
    for (GameObject* o : *all)
        for (Component* c : ComponentsOf(*o, *comps)) Call(*c, "OnCloned", [&] { c->OnCloned(map); });
    return parent.AddChild(std::move(copy));
}

}  // namespace detail

// --- lookups ---

GameObject& SceneRoot() {
    return detail::SceneCore::Current()->Root();
}

namespace {

// Calls each non-empty segment of a slash path in turn until one answers false; answers
// whether every segment was taken. Lookups run every frame, so nothing is allocated.
template <class F>
bool EachSegment(std::string_view path, F&& take) {
    size_t start = 0;
    // Empty segments are skipped: "a//b/" yields "a" and "b". The last round may start exactly at
    // the end of the path, where the search finds nothing and the segment is empty. An empty path
    // therefore succeeds with no segment taken.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start && !take(path.substr(start, slash - start))) return false;
        start = slash + 1;
    }
    return true;
}

GameObject* ChildNamed(const GameObject& parent, std::string_view name, bool activeOnly) {
    // The first match in child order wins. With activeOnly, an inactive child does not hide an
    // active sibling of the same name.
    for (size_t i = 0; i < parent.childCount(); ++i) {
        GameObject& c = parent.child(i);
        if (c.name() == name && (!activeOnly || c.activeInHierarchy())) return &c;
    }
    return nullptr;
}

// Walks the path; on failure reports how far it got.
GameObject* Walk(const GameObject& from, std::string_view path, bool activeOnly, std::string* failedAt,
                 std::string* reached) {
    const GameObject* cur = &from;
    // Each segment settles on one child and is not reconsidered: if the first "a" has no "b",
    // "a/b" fails even when a later "a" has one. An empty path gives `from` itself.
    const bool found = EachSegment(path, [&](std::string_view seg) {
        GameObject* next = ChildNamed(*cur, seg, activeOnly);
        if (!next) {
            if (failedAt) *failedAt = std::string(seg);
            if (reached) *reached = cur->Path();
            return false;
        }
        cur = next;
        return true;
    });
    return found ? const_cast<GameObject*>(cur) : nullptr;
}

// Depth-first among active objects: a match deep under the first child comes before a match on the
// second. An inactive object ends the search of its branch.
GameObject* FindByName(const GameObject& root, std::string_view name) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        GameObject& c = root.child(i);
        if (!c.activeInHierarchy()) continue;
        if (c.name() == name) return &c;
        if (GameObject* d = FindByName(c, name)) return d;
    }
    return nullptr;
}

std::string Joined(const GameObject& from, std::string_view path) {
    std::string base = from.Path();
    return base.empty() ? std::string(path) : base + "/" + std::string(path);
}

}  // namespace

GameObject* FindActive(std::string_view nameOrPath) {
    GameObject& root = SceneRoot();
    // A slash anywhere changes the kind of search: "boss" is looked for at any depth, while
    // "/boss" matches only a top-level object.
    if (nameOrPath.find('/') == std::string_view::npos) return FindByName(root, nameOrPath);
    return Walk(root, nameOrPath, true, nullptr, nullptr);
}

GameObject* GetActive(std::string_view nameOrPath) {
    GameObject* found = FindActive(nameOrPath);
    if (!found) LogError("No active object '" + std::string(nameOrPath) + "' in the scene");
    return found;
}

GameObject* Find(const GameObject& from, std::string_view path) {
    return Walk(from, path, false, nullptr, nullptr);
}

GameObject* Get(const GameObject& from, std::string_view path) {
    std::string failedAt, reached;
    GameObject* found = Walk(from, path, false, &failedAt, &reached);
    // failedAt and reached are filled only on failure. For "a/b/c" from the root with no "b", the
    // message names "b" as missing under the path of "a".
    if (!found)
        LogError("Missing object '" + Joined(from, path) + "': no '" + failedAt + "' under '" +
                 (reached.empty() ? std::string("(scene root)") : reached) + "'");
    return found;
}

GameObject* FindPath(std::string_view path) {
    return Find(SceneRoot(), path);
}

GameObject* FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneRoot().Walk(
        [&](GameObject& o) {
            // The visitor cannot stop the walk, so the first match is kept by testing `found`. The
            // parent test leaves out the scene root.
            if (!found && o.parent() && o.activeInHierarchy() && o.tag() == tag) found = &o;
        },
        false);
    return found;
}

std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneRoot().Walk(
        [&](GameObject& o) {
            if (o.parent() && o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
        },
        false);
    return out;
}

GameObject& CreateObject(std::string name, GameObject* parent) {
    return (parent ? *parent : SceneRoot()).CreateChild(std::move(name));
}

void Destroy(GameObject& obj, double delay) {
    // Stamped with the current game time, against which the time passed to ProcessDestroys is
    // later compared.
    detail::SceneCore::Current()->ScheduleDestroy(obj, delay, Time::time());
}

void Destroy(Component& component, double delay) {
    detail::SceneCore::Current()->ScheduleDestroy(component, delay, Time::time());
}

namespace {
template <class K, class V>
V* Mapped(const std::vector<std::pair<const K*, V*>>& sorted, const K* original) {
    // Gives the first entry not below the address, which may belong to another object, hence the
    // equality test. Null means that the original lies outside the copied subtree or that its
    // component was left out.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), original,
                               [](const std::pair<const K*, V*>& e, const K* k) { return e.first < k; });
    return it != sorted.end() && it->first == original ? it->second : nullptr;
}
}  // namespace

GameObject* CloneMap::Map(const GameObject* original) const {
    return Mapped(objects_, original);
}

Component* CloneMap::MapComponent(const Component* original) const {
    return Mapped(components_, original);
}

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    return detail::SceneCore::Current()->Clone(original, parent ? *parent : SceneRoot());
}

GameObject& Instantiate(const GameObject& original, GameObject* parent, Vec3 worldPosition,
                        float worldRotation) {
    return detail::SceneCore::Current()->Clone(original, parent ? *parent : SceneRoot(), &worldPosition,
                                               worldRotation);
}

// --- templates ---

namespace Templates {
namespace {
struct Registry {
    // The transparent comparison std::less<> lets a string_view be looked up without building a
    // string.
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> prototypes;
    Loader loader;
};
Registry& Reg() {
    // Created on first use, so registering from another file's static initializer does not depend
    // on the order in which files are initialized.
    static Registry r;
    return r;
}
const OnReset reset{[] {
    Reg().prototypes.clear();
    // The loader goes as well, so after a reset it has to be set again before unregistered paths
    // can be built.
    Reg().loader = nullptr;
}};
}  // namespace

void Register(std::string path, std::unique_ptr<GameObject> prototype) {
    // A second registration under the same path frees the earlier prototype, and pointers that Get
    // returned for it become invalid.
    Reg().prototypes[std::move(path)] = std::move(prototype);
}

void SetLoader(Loader loader) {
    Reg().loader = std::move(loader);
}

const GameObject* Get(std::string_view path) {
    auto& r = Reg();
    if (auto it = r.prototypes.find(path); it != r.prototypes.end()) return it->second.get();
    if (r.loader) {
        if (auto built = r.loader(path)) {
            // Taken before the move; the object keeps its address when its ownership passes to the
            // map. The pointer is good until the path is registered again or the registry is
            // cleared.
            auto* raw = built.get();
            r.prototypes.emplace(std::string(path), std::move(built));
            return raw;
        }
    }
    LogError("No template '" + std::string(path) + "'");
    return nullptr;
}

bool Exists(std::string_view path) {
    auto& r = Reg();
    if (r.prototypes.count(path)) return true;
    if (!r.loader) return false;
    // Asking is not free: the template is really built, and it is kept so that a following Get
    // finds it without calling the loader again. Unlike Get, a miss logs nothing.
    auto built = r.loader(path);
    if (!built) return false;
    r.prototypes.emplace(std::string(path), std::move(built));
    return true;
}

void Clear() {
    Reg().prototypes.clear();
}

}  // namespace Templates

GameObject* Instantiate(std::string_view templatePath, GameObject* parent, Vec3 worldPosition,
                        float worldRotation) {
    const GameObject* proto = Templates::Get(templatePath);
    // Get has already logged the missing path, so the null is passed on without another message.
    if (!proto) return nullptr;
    return &Instantiate(*proto, parent, worldPosition, worldRotation);
}

}  // namespace engine
