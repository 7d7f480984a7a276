/*
 * Tints a new unit's sprites and then removes its own effect object. Init collects the renderers,
 * and Update works on that list, testing each reference because a sprite can disappear during the
 * glow.
 */
#include "core/Fx_spawn.h"

#include <algorithm>

#include "core/SpriteOrders.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void Fx_spawn::Init(engine::GameObject& unit) {
    timer = kDuration;
    if (auto* orders = gameObject().GetComponent<SpriteOrders>()) orders->Start();
    sps.clear();
    unit.Walk([this](engine::GameObject& o) {
        const std::string& n = o.name();
        if (n.find("shadow") != std::string::npos || n.find("pos") != std::string::npos) return;
        for (auto* sr : o.GetComponents<engine::render::SpriteRenderer>()) sps.emplace_back(sr);
    });
    isPlay = true;
    g = 10;
    dc = {1, g, 1, 1};
}

void Fx_spawn::Update() {
    if (!isPlay) return;
    timer -= static_cast<float>(engine::Time::deltaTime());
    if (timer < 0) {
        isPlay = false;
        for (auto& sr : sps)
            if (sr) sr->SetColor({1, 1, 1, 1});
        sps.clear();
        engine::Destroy(gameObject());
        return;
    }
    // This fades by frames, not by time: about 30 steps of 0.3 take g from 10 to 1, and the tint
    // then stays white until the timer ends.
    g = std::max(1.0f, g - 0.3f);
    dc = {1, g, 1, 1};
    for (auto& sr : sps)
        if (sr) sr->SetColor(dc);
}

}  // namespace qm
