/*
 * Init arms a countdown that ends in one of two ways: Update hides the panel when time runs out,
 * or HideNow drops the countdown and leaves the panel alone. Both take a window named "wave" out
 * of the shared list of opened windows.
 */
#include "core/SelfHider_window.h"

#include <algorithm>

#include "core/states.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace qm {

void SelfHider_window::Init(float seconds) {
    timer = seconds;
    isHide = true;
}

void SelfHider_window::ForgetWave() {
    if (gameObject().name() != "wave") return;
    auto& w = states::openedWindows;
    auto it = std::find(w.begin(), w.end(), "wave");
    // At most one entry goes per call, and a missing one is no error.
    if (it != w.end()) w.erase(it);
}

void SelfHider_window::HideNow() {
    isHide = false;
    ForgetWave();
    engine::Destroy(*this);
}

void SelfHider_window::Update() {
    if (!isHide) return;
    timer -= static_cast<float>(engine::Time::deltaTime());
    if (timer > 0) return;
    isHide = false;
    tool::HideLayout(gameObject());
    ForgetWave();
    engine::Destroy(*this);
}

}  // namespace qm
