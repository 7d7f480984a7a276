#include "core/SpriteRed.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void SpriteRed::Start() {
    for (auto* sr : gameObject().GetComponentsInChildren<engine::render::SpriteRenderer>(false))
        srs.emplace_back(sr);
}

void SpriteRed::Tint(engine::Color c) {
    for (auto& sr : srs)
        if (sr) sr->SetColor(c);
}

void SpriteRed::Update() {
    if (isChanged) return;
    if (!isUsed) {
        Tint({10, 0, 0, 1});
        isUsed = true;
        return;
    }
    Tint({1, 1, 1, 1});
    isChanged = true;
    engine::Destroy(*this);
}

void SpriteRed_kept::Flash() {
    Pending& p = flashes_.emplace_back();
    p.frame = engine::Time::frameCount();
}

void SpriteRed_kept::StartDue() {
    // Flashes asked for before this frame start together, as their components' starts ran one
    // after the other at the frame's start: they take the same renderers.
    const uint64_t now = engine::Time::frameCount();
    const std::vector<engine::Ref<engine::render::SpriteRenderer>>* taken = nullptr;
    for (Pending& p : flashes_) {
        if (p.started) continue;
        if (p.frame >= now) break;
        p.started = true;
        if (taken) {
            p.srs = *taken;
            continue;
        }
        for (auto* sr : gameObject().GetComponentsInChildren<engine::render::SpriteRenderer>(false))
            p.srs.emplace_back(sr);
        taken = &p.srs;
    }
}

void SpriteRed_kept::Settle() {
    StartDue();
}

void SpriteRed_kept::Update() {
    StartDue();
    size_t done = 0;
    for (Pending& p : flashes_) {
        if (!p.started) break;
        const engine::Color c = p.isUsed ? engine::Color{1, 1, 1, 1} : engine::Color{10, 0, 0, 1};
        for (auto& sr : p.srs)
            if (sr) sr->SetColor(c);
        if (!p.isUsed) {
            p.isUsed = true;
            continue;
        }
        ++done;  // white again: over
    }
    flashes_.erase(flashes_.begin(), flashes_.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace qm
