/*
 * Plays one named state at a time and writes its look to the object. Start, Play, a matching
 * transition and the end of a state all switch through Enter, which resets the time and applies
 * the new state at once. Update then adds the scaled frame time, applies the state again and
 * handles its end. A shake moves the object away from a remembered position, so Restore must run
 * before that state is left, stopped or replaced.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::anim {

// A linear search in which the first of two equal names wins. The pointer leads into the
// controller's vector, so it is good only while the controller lives.
const AnimState* AnimController::Find(std::string_view name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimController> c) {
    Restore();
    controller_ = std::move(c);
    current_.clear();
    time_ = 0;
}

void Animator::Start() {
    // A state played before Start is kept; the default is entered only when nothing is playing.
    if (current_.empty() && controller_ && !controller_->defaultState.empty())
        if (const AnimState* s = controller_->Find(controller_->defaultState)) Enter(*s, 0);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer > 0) {
        LogError("Animator on '" + gameObject().Path() + "' has one layer; layer " + std::to_string(layer) +
                 " was asked for");
        return;
    }
    const AnimState* s = controller_ ? controller_->Find(state) : nullptr;
    // Having no controller at all ends here too and is logged as an unknown state.
    if (!s) {
        LogError("Animator on '" + gameObject().Path() + "' has no state '" + std::string(state) + "'");
        return;
    }
    // The marker is negative infinity, so it has to become 0 before Enter multiplies it by the
    // length.
    if (normalizedTime == kKeepTime) {
        if (current_ == state) return;
        normalizedTime = 0;
    }
    Enter(*s, normalizedTime);
}

void Animator::Enter(const AnimState& s, float normalizedTime) {
    // Comes before the new base is read: otherwise the wobble of the old state would be taken for
    // the resting place, and repeated shakes would make the object drift.
    Restore();
    current_ = s.name;
    // Entering a 2 s state at 0.5 sets the time to 1 s.
    time_ = normalizedTime * s.length;
    ++playCount_;
    if (s.shake > 0) {
        shaking_ = true;
        shakeBase_ = gameObject().localPosition();
    }
    Apply(s);
}

void Animator::Restore() {
    if (shaking_) {
        gameObject().SetLocalPosition(shakeBase_);
        shaking_ = false;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    auto it = ints_.find(name);
    if (it == ints_.end())
        ints_.emplace(std::string(name), value);
    else
        it->second = value;
    // Transitions are tested on each call, even when the value did not change, and not in Update.
    CheckTransitions();
}

int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float Animator::normalizedTime() const {
    const AnimState* s = controller_ ? controller_->Find(current_) : nullptr;
    if (!s) return 0;
    // The time of a loop is not wrapped, so 3 s into a 2 s loop answers 1.5. A state without
    // length counts as finished.
    return s->length > 0 ? time_ / s->length : 1.0f;
}

void Animator::CheckTransitions() {
    if (!controller_) return;
    for (const AnimTransition& t : controller_->transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        // A target that is already playing is skipped, so setting the same value again does not
        // restart it. The first match in list order wins, and one call makes at most one switch.
        if (t.to == current_ || GetInteger(t.parameter) != t.equals) continue;
        if (const AnimState* s = controller_->Find(t.to)) {
            Enter(*s, 0);
            return;
        }
    }
}

void Animator::Apply(const AnimState& s) {
    GameObject& o = gameObject();
    float f = s.length > 0 ? std::min(time_ / s.length, 1.0f) : 1.0f;
    // A loop wraps instead of stopping at 1: 2.5 s into a 2 s loop gives 0.5 / 2 = 0.25.
    if (s.loop && s.length > 0) f = std::fmod(time_, s.length) / s.length;
    if (!s.frames.empty()) {
        // With 4 frames, 0.6 gives 2.4 and so frame 2. At exactly 1 the product would be 4, one
        // past the end, hence the limit.
        size_t i =
            std::min(s.frames.size() - 1, static_cast<size_t>(f * static_cast<float>(s.frames.size())));
        if (auto* img = o.GetComponent<ui::Image>())
            img->SetSprite(s.frames[i]);
        else if (auto* sr = o.GetComponent<render::SpriteRenderer>())
            sr->SetSprite(s.frames[i]);
    }
    if (s.alpha)
        if (auto* g = o.GetComponent<ui::CanvasGroup>())
            g->SetAlpha(s.alpha->first + (s.alpha->second - s.alpha->first) * f);
    if (s.scale) o.SetLocalScale(Vec3::Lerp(s.scale->first, s.scale->second, f));
    if (s.shake > 0 && shaking_) {
        // A fading wobble; deterministic, so replays and screenshots agree.
        float fade = s.loop ? 1.0f : 1.0f - f;
        // With a shake of 0.2, half way through a non-looping state the amplitude is 0.1. The
        // offset is added to the base and not to the current position, so it does not build up.
        float a = s.shake * fade;
        o.SetLocalPosition(shakeBase_ + Vec3{a * std::sin(time_ * 71.0f), a * std::cos(time_ * 53.0f), 0});
    }
}

void Animator::Update() {
    if (!controller_ || current_.empty()) return;
    const AnimState* s = controller_->Find(current_);
    if (!s) return;
    double dt = mode_ == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    float step = static_cast<float>(dt) * speed_;
    time_ += step;
    // Spin is added to the current rotation step by step, so it follows `speed` too and stays when
    // the state ends.
    if (s->rotate != 0) gameObject().SetLocalRotation(gameObject().localRotation() + s->rotate * step);
    Apply(*s);
    // Tested after Apply, so the last look is shown before the follower takes over. The follower
    // starts at 0, and a chain of zero-length states moves on by one state per update.
    if (!s->loop && time_ >= s->length) {
        if (!s->next.empty())
            if (const AnimState* n = controller_->Find(s->next)) {
                Enter(*n, 0);
                return;
            }
        // The finished state stays current. Clearing the shake here also keeps later updates from
        // moving the object again.
        Restore();
    }
}

void Animator::OnDisable() {
    // A shake cut off here does not resume when the animator is enabled again; it needs a new
    // Enter.
    Restore();
}

}  // namespace engine::anim
