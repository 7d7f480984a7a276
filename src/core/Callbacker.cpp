/*
 * Runs a wrapping timer between Init and End.
 */
#include "core/Callbacker.h"

#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void Callbacker::Init(std::string targetName) {
    target = std::move(targetName);
    tick = kTick;
    timer = 0;
    isTicking = true;
}

void Callbacker::End() {
    isTicking = false;
    engine::Destroy(*this);
}

void Callbacker::Update() {
    if (!isTicking) return;
    timer += static_cast<float>(engine::Time::deltaTime());
    // Subtracting keeps the excess: 0.52 becomes 0.02, so the ticks do not drift.
    if (timer >= tick) timer -= tick;
}

}  // namespace qm
