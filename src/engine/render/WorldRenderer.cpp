/*
 * Keeps enabled renderers in one unordered list. Each stores its own index there, so OnDisable
 * removes it without a search; whatever moves an entry must update that index.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>

#include "engine/Statics.h"

namespace engine::render {
namespace {
std::vector<Ref<WorldRenderer>>& Registry() {
    static std::vector<Ref<WorldRenderer>> v;
    static const StartValues startValues{v};
    return v;
}
}  // namespace

void WorldRenderer::OnEnable() {
    registrySlot_ = Registry().size();
    Registry().emplace_back(*this);
}

void WorldRenderer::OnDisable() {
    // The last entry takes this one's place: the order of the registry means nothing.
    auto& r = Registry();
    // A slot that no longer holds this object is left alone, so disabling twice cannot remove
    // another renderer.
    if (registrySlot_ >= r.size() || r[registrySlot_].Get() != this) return;
    if (registrySlot_ + 1 != r.size()) {
        r[registrySlot_] = std::move(r.back());
        if (WorldRenderer* moved = r[registrySlot_].Get()) moved->registrySlot_ = registrySlot_;
    }
    r.pop_back();
}

std::vector<WorldRenderer*> WorldRenderer::All() {
    std::vector<WorldRenderer*> out;
    auto& reg = Registry();
    size_t live = 0;
    for (auto& r : reg)
        if (WorldRenderer* w = r.Get()) {
            ++live;
            if (w->isActiveAndEnabled()) out.push_back(w);
        }
    // Entries whose object is gone are swept once they outnumber the live ones, and the slots are
    // renumbered because the survivors shift.
    if (live * 2 < reg.size()) {
        reg.erase(std::remove_if(reg.begin(), reg.end(), [](auto& r) { return !r; }), reg.end());
        for (size_t i = 0; i < reg.size(); ++i) reg[i]->registrySlot_ = i;
    }
    return out;
}

}  // namespace engine::render
