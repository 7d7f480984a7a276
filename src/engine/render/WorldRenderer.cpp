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
    Registry().emplace_back(*this);
}

void WorldRenderer::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const Ref<WorldRenderer>& w) { return !w || w.Get() == this; }),
            r.end());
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
    if (live * 2 < reg.size())
        reg.erase(std::remove_if(reg.begin(), reg.end(), [](auto& r) { return !r; }), reg.end());
    return out;
}

}  // namespace engine::render
