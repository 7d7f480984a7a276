/*
 * Turns sprite renderers red for one frame and white in the next. One component serves a single
 * flash and destroys itself; the other queues requests, gives each its renderers in a later frame,
 * and colours them all from one update. An empty queue disables that component until the next
 * request.
 */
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
    if (!spare_.empty()) {
        p.srs = std::move(spare_.back());
        spare_.pop_back();
    }
    if (!enabled()) SetEnabled(true);
}

void SpriteRed_kept::StartDue() {
    // A flash asked for before this frame takes the renderers its component's start would
    // have listed at the frame's start: the kept list, as nothing changed them since it was made.
    const uint64_t now = engine::Time::frameCount();
    for (Pending& p : flashes_) {
        if (p.started) continue;
        // Frame numbers do not fall along the queue, so everything behind this entry is too recent
        // as well.
        if (p.frame >= now) break;
        p.started = true;
        if (!isListed_) {
            listed_.clear();
            for (auto* sr : gameObject().GetComponentsInChildren<engine::render::SpriteRenderer>(false))
                listed_.emplace_back(sr);
            isListed_ = true;
        }
        p.srs = listed_;
    }
}

void SpriteRed_kept::Settle() {
    StartDue();
    isListed_ = false;
}

void SpriteRed_kept::Update() {
    StartDue();
    size_t done = 0;
    for (Pending& p : flashes_) {
        if (!p.started) break;
        // With flashes asked for in frames 7 and 8, frame 9 sets white for the first and then red
        // for the second, so the renderers stay red until frame 10.
        const engine::Color c = p.isUsed ? engine::Color{1, 1, 1, 1} : engine::Color{10, 0, 0, 1};
        for (auto& sr : p.srs)
            if (sr) sr->SetColor(c);
        if (!p.isUsed) {
            p.isUsed = true;
            continue;
        }
        ++done;  // white again: over
        p.srs.clear();
        spare_.push_back(std::move(p.srs));
    }
    // Older flashes start no later than newer ones, so the finished ones form a prefix.
    flashes_.erase(flashes_.begin(), flashes_.begin() + static_cast<std::ptrdiff_t>(done));
    if (flashes_.empty()) SetEnabled(false);
}

}  // namespace qm
