/*
 * Turns the device's safe area from pixels into fractions of the screen and applies them either to
 * the camera's viewport or to the anchors of the object's own rectangle. Each method reads the
 * device afresh and works alone, so none depends on an earlier call.
 */
#include "core/SafeAreaHandler.h"

#include "core/v.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"

namespace qm {

void SafeAreaHandler::Init() {
    rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    engine::render::Camera* camera = v::cam();
    if (!camera) return;
    const engine::ScreenSize screen = engine::Device::Screen();
    if (screen.width <= 0 || screen.height <= 0) return;
    const engine::ScreenRect safe = engine::Device::SafeArea();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // The viewport takes an origin and a size: a safe area at (0, 100) of 1000 x 1800 on a 1000 x
    // 2000 screen gives (0, 0.05, 1, 0.9).
    camera->SetRect({static_cast<float>(safe.x) / w, static_cast<float>(safe.y) / h,
                     static_cast<float>(safe.width) / w, static_cast<float>(safe.height) / h});
}

void SafeAreaHandler::ApplySafeArea() {
    engine::ui::RectTransform* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ScreenSize screen = engine::Device::Screen();
    if (!rt || screen.width <= 0 || screen.height <= 0) return;
    const engine::ScreenRect safe = engine::Device::SafeArea();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Anchors take two corners, so the second is position plus size: y 100 and height 1800 on 2000
    // give 0.05 and 0.95.
    rt->SetAnchors(
        {static_cast<float>(safe.x) / w, static_cast<float>(safe.y) / h},
        {static_cast<float>(safe.x + safe.width) / w, static_cast<float>(safe.y + safe.height) / h});
}

void SafeAreaHandler::ApplySafeArea_forTopOnly() {
    engine::ui::RectTransform* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ScreenSize screen = engine::Device::Screen();
    if (!rt || screen.height <= 0) return;
    const engine::ScreenRect safe = engine::Device::SafeArea();
    rt->SetAnchors({0, 0}, {1, static_cast<float>(safe.y + safe.height) / static_cast<float>(screen.height)});
}

}  // namespace qm
