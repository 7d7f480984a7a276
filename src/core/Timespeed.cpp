/*
 * Translates a preset name into a target time scale and lets a second component ramp towards it in
 * unscaled time. The static shortcuts reach the same Set_speed through the service host. Normal
 * and faster presets are remembered; slow and pause are not, which is what lets a restore return
 * to the earlier choice.
 */
#include "core/Timespeed.h"

#include <algorithm>

#include "core/Hooks.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {
namespace {
// Hands a preset to the Timespeed on the service host, when it is there.
void SetSpeed(const char* key) {
    engine::GameObject* host = v::trSystem();
    if (!host) return;
    if (auto* speed = host->GetComponent<Timespeed>()) speed->Set_speed(key);
}

float RememberedScale(const std::string& key) {
    if (key == "speed2x") return 2;
    if (key == "speed3x") return 3;
    // "speed1x", and "xx", which has no restore value of its own: back to normal speed
    // rather than a frozen game.
    return 1;
}
}  // namespace

void Timespeed::Start() {
    Set_speed("speed1x");
}

void Timespeed::Set_speed(std::string_view key) {
    float target = 0;
    bool remember = false, sound = false;
    if (key == "speed1x") {
        target = 1;
        remember = true;
    } else if (key == "speed2x") {
        target = 2;
        remember = sound = true;
    } else if (key == "speed3x") {
        target = 3;
        remember = sound = true;
    } else if (key == "xx") {
        target = 10;
        remember = sound = true;
    } else if (key == "speedslow") {
        target = 0.1f;
    } else if (key == "SPEED_PAUSE") {
        target = 0;
    } else if (key == "speedrestore") {
        target = RememberedScale(selected_speed);
    }
    // Running at 2x, a pause leaves "speed2x" stored, so the following restore targets 2.
    if (remember) selected_speed = std::string(key);
    if (sound) core_hooks::playSfx("speed2x");

    // The ramp starts from the scale in force, so a preset chosen in mid-ramp causes no jump.
    float current = static_cast<float>(engine::Time::timeScale());
    float duration = target > current ? 0.3f : 0.01f;
    TimeScaler* scaler = gameObject().GetComponent<TimeScaler>();
    // A scaler whose destruction is pending may still be found; arming it would lose the change
    // along with it.
    if (!scaler || scaler->IsBeingDestroyed()) scaler = &gameObject().AddComponent<TimeScaler>();
    scaler->Set(current, target, duration);
}

void TimeScaler::Set(float f, float t, float d) {
    scale_current = from = f;
    to = t;
    duration = d;
    timer = 0;
    isTimer = true;
    engine::Time::SetTimeScale(from);
}

void TimeScaler::Update() {
    if (!isTimer) return;
    // Game time stands still at scale 0, so a ramp out of a pause can advance only on unscaled
    // time.
    timer += static_cast<float>(engine::Time::unscaledDeltaTime());
    // From 0 to 2 in 0.3 s, 0.15 s gives t = 0.5 and scale 1; a zero duration finishes at once
    // without dividing.
    float t = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
    scale_current = from + (to - from) * t;
    engine::Time::SetTimeScale(scale_current);
    if (t >= 1) {
        isTimer = false;
        engine::Time::SetTimeScale(to);
        engine::Destroy(*this);
    }
}

void Timespeed::Set_slow() {
    SetSpeed("speedslow");
}
void Timespeed::Set_1x() {
    SetSpeed("speed1x");
}
void Timespeed::Set_2x() {
    SetSpeed("speed2x");
}
void Timespeed::Set_3x() {
    SetSpeed("speed3x");
}
void Timespeed::Set_restore() {
    tool::tshow("Ingame. Restore speed.");
    SetSpeed("speedrestore");
}
void Timespeed::Set_pause() {
    SetSpeed("SPEED_PAUSE");
}

}  // namespace qm
