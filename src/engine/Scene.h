#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"

// The one scene: lookups, deferred destroy, copies and templates.
//
// Lookups come in two kinds. A scene lookup (FindActive) finds only active objects, by
// name anywhere in the tree or by slash path from the scene root. A child lookup (Find/Get)
// walks a slash path below a given object and finds inactive objects too. Find and
// FindActive answer null silently; Get and GetActive log the full path and the segment
// that failed.
namespace engine {

// The scene root: the unnamed, always active object that holds the top-level objects.
GameObject& SceneRoot();

GameObject* FindActive(std::string_view nameOrPath);
GameObject* GetActive(std::string_view nameOrPath);
GameObject* Find(const GameObject& from, std::string_view path);
GameObject* Get(const GameObject& from, std::string_view path);
// Child lookup from the scene root (inactive objects included).
GameObject* FindPath(std::string_view path);
GameObject* FindWithTag(std::string_view tag);  // active objects only, first in tree order
std::vector<GameObject*> FindAllWithTag(std::string_view tag);

// Creates a new active object, the last child of parent (the scene root by default).
GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

// Deferred destroy: the object stays in the tree (and in child walks) until the end of the
// frame after `delay` seconds of game time; then its components get OnDisable/OnDestroy,
// it leaves the tree and every Ref to it or its components reads null.
void Destroy(GameObject& obj, double delay = 0);
void Destroy(Component& component, double delay = 0);

// Maps objects of an original subtree to their copies, for Component::OnCloned.
class CloneMap {
  public:
    GameObject* Map(const GameObject* original) const;
    template <class T>
    T* Map(const T* originalComponent) const {
        return static_cast<T*>(MapComponent(originalComponent));
    }
    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        T* o = original.Get();
        if (!o) return {};
        if constexpr (std::is_base_of_v<GameObject, T>) {
            GameObject* m = Map(static_cast<const GameObject*>(o));
            return m ? Ref<T>(static_cast<T*>(m)) : original;
        } else {
            T* m = Map<T>(o);
            return m ? Ref<T>(m) : original;
        }
    }

  private:
    friend class detail::SceneCore;
    Component* MapComponent(const Component* original) const;
    // Originals and their copies, sorted by the original once the copy is complete.
    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

// Copies an object with its children, components and their fields, as the last child of
// parent (the scene root by default). The copy keeps the original's names, active flags
// and local transform; components that cannot be copied are left out with an error line.
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, GameObject* parent, Vec3 worldPosition,
                        float worldRotation = 0);

// Templates are subtrees named by asset path ("new/enemy/3"), held outside the scene.
// Registered ones are found first; otherwise the loader (set by the asset layer) is asked,
// and what it builds is kept for later copies.
namespace Templates {
using Loader = std::function<std::unique_ptr<GameObject>(std::string_view path)>;
void Register(std::string path, std::unique_ptr<GameObject> prototype);
void SetLoader(Loader loader);
// The template, or null (with an error line) when neither registry nor loader has it.
const GameObject* Get(std::string_view path);
bool Exists(std::string_view path);
void Clear();
}  // namespace Templates

// Instantiates the template at `path`; null (and an error line) when it does not exist.
GameObject* Instantiate(std::string_view templatePath, GameObject* parent, Vec3 worldPosition,
                        float worldRotation = 0);

namespace detail {

// The scene's bookkeeping, owned by the runtime: lifecycle of components, the update list
// in creation order and the pending destroys.
class SceneCore {
  public:
    SceneCore();
    ~SceneCore();
    static SceneCore* Current();

    GameObject& Root() { return *root_; }

    // Frame phases, called by the runtime.
    void RunStarts(uint64_t frame);
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys(double gameTime);
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    // Destroys every top-level object now (shutdown and scene reload).
    void DestroyAllNow();

    size_t LiveComponentCount() const { return liveComponents_; }
    uint64_t frame() const { return frame_; }

    // Called by GameObject and Component.
    void OnComponentAdded(Component& c);
    void OnEnteredScene(GameObject& obj);
    void OnLeftScene(GameObject& obj);
    void Activate(GameObject& obj);    // obj's activeInHierarchy became true
    void Deactivate(GameObject& obj);  // obj's activeInHierarchy became false
    void SetComponentEnabled(Component& c, bool on);
    void ScheduleDestroy(GameObject& obj, double delay, double gameTime);
    void ScheduleDestroy(Component& c, double delay, double gameTime);
    GameObject& Clone(const GameObject& original, GameObject& parent, const Vec3* worldPosition = nullptr,
                      float worldRotation = 0);

  private:
    template <class F>
    void EachUpdating(int hook, F&& f);
    void Register(Component& c);
    void Unregister(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void QueueStart(Component& c);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map, bool& failed);

    std::unique_ptr<GameObject> root_;
    std::vector<Component*> updateList_;  // creation order; null where removed
    size_t liveComponents_ = 0;
    // The components that declare FixedUpdate, Update and LateUpdate, each list in creation
    // order with nulls where removed, and how many of each are live.
    std::vector<Component*> hookLists_[3];
    size_t hookLive_[3] = {0, 0, 0};
    uint64_t nextCreation_ = 1;
    uint64_t frame_ = 0;
    // Components waiting for their Start while active and enabled.
    std::vector<Ref<Component>> pendingStart_;

  public:
    struct PendingDestroy {
        Ref<GameObject> obj;
        Ref<Component> comp;
        double due;
        uint64_t seq;  // the order destroys were asked for
    };

  private:
    std::vector<PendingDestroy> pendingDestroy_;  // a heap: earliest due, then earliest asked, on top
    uint64_t nextDestroy_ = 0;
};

}  // namespace detail
}  // namespace engine
