#include "battle/Damage_number.h"

#include <deque>
#include <string>
#include <vector>

#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace qm::Damage_number {
namespace {

// The hidden numbers of one template under one layer, the earliest hidden first: it stands
// nearest the front of the layer's children, where the move to the end finds it first.
struct Pool {
    engine::Ref<engine::GameObject> layer;
    int path = 0;
    std::deque<engine::Ref<engine::GameObject>> hidden;
};

std::vector<std::string> paths;  // the templates met so far; a number's path is its index here
std::vector<Pool> pools;
engine::Ref<engine::GameObject> host;    // holds the batches, outside every canvas
engine::Ref<Damage_number_batch> batch;  // the batch of the current frame
const engine::StartValues startValues{paths, pools, host, batch};

int PathIndex(std::string_view path) {
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == path) return static_cast<int>(i);
    paths.emplace_back(path);
    return static_cast<int>(paths.size()) - 1;
}

// The pool of (layer, path); pools whose layer is gone are dropped on the way.
Pool& PoolOf(engine::GameObject& layer, int path) {
    std::erase_if(pools, [](const Pool& p) { return !p.layer; });
    for (Pool& p : pools)
        if (p.layer.Get() == &layer && p.path == path) return p;
    pools.push_back({engine::Ref<engine::GameObject>(layer), path, {}});
    return pools.back();
}

// A hidden number of the pool that is still whole and still under its layer.
engine::GameObject* TakeHidden(Pool& pool) {
    while (!pool.hidden.empty()) {
        engine::GameObject* o = pool.hidden.front().Get();
        pool.hidden.pop_front();
        if (o && !o->IsBeingDestroyed() && !o->activeSelf() && o->parent() == pool.layer.Get()) return o;
    }
    return nullptr;
}

// The batch of numbers shown in this frame; one frame's numbers share their due time.
Damage_number_batch* CurrentBatch() {
    const double due = engine::Time::time() + kSeconds;
    if (batch && !batch->IsBeingDestroyed() && batch->due == due) return batch.Get();
    if (!host || host->IsBeingDestroyed()) host = engine::SceneRoot().CreateChild("damage_numbers");
    Damage_number_batch& b = host->AddComponent<Damage_number_batch>();
    b.due = due;
    engine::Destroy(b, kSeconds);
    batch = b;
    return &b;
}

}  // namespace

void Show(std::string_view path, engine::GameObject& layer, engine::Vec3 at, float damage) {
    const int index = PathIndex(path);
    engine::GameObject* obj = TakeHidden(PoolOf(layer, index));
    if (obj) {
        // Back as a new one comes: last among its siblings, upright where it is placed.
        obj->SetAsLastSibling();
        obj->SetPosition(at);
        obj->SetRotation(0);
        obj->SetActive(true);
    } else {
        obj = engine::Instantiate(path, &layer, at);
        if (!obj) return;
    }
    obj->SetLocalScale(v::one);
    obj->SetName("tDamage");
    if (engine::GameObject* t = engine::Get(*obj, "t"))
        if (auto* text = t->GetComponent<engine::ui::Text>()) text->SetText(tool::StrF0(damage));
    if (Damage_number_batch* b = CurrentBatch())
        b->numbers.push_back({engine::Ref<engine::GameObject>(*obj), index});
}

}  // namespace qm::Damage_number

namespace qm {

void Damage_number_batch::OnDestroy() {
    // Going with its host (the scene closing) the numbers go their own way.
    if (gameObject().IsBeingDestroyed()) return;
    for (const Shown& s : numbers) {
        engine::GameObject* o = s.number.Get();
        if (!o || o->IsBeingDestroyed() || !o->parent()) continue;
        o->SetActive(false);
        o->SetName(std::string(Damage_number::kHiddenName));
        Damage_number::PoolOf(*o->parent(), s.path).hidden.push_back(engine::Ref<engine::GameObject>(*o));
    }
    numbers.clear();
}

}  // namespace qm
