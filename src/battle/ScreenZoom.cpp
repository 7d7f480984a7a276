/*
 * Records the field sprite and the camera's size at the start, and clamps the camera on one axis
 * chosen by the screen's shape. The clamp does nothing until Start has found the sprite.
 */
#include "battle/ScreenZoom.h"

#include <algorithm>

#include "battle/Map.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

void ScreenZoom::Start() {
    engine::GameObject* map = Map::objMap.Get();
    engine::GameObject* field = map ? engine::Find(*map, "nav/field") : nullptr;
    spMap = field ? field->GetComponent<engine::render::SpriteRenderer>() : nullptr;
    if (engine::render::Camera* cam = v::cam()) camSize_default = cam->orthographicSize();
}

void ScreenZoom::LimitCameraView() {
    engine::render::Camera* cam = v::cam();
    engine::render::SpriteRenderer* field = spMap.Get();
    if (!cam || !field) return;
    const engine::Vec2 e = field->boundsExtents();
    const float w = static_cast<float>(engine::render::Screen::width());
    // At least 1, so the aspect ratio below never divides by zero.
    const float h = static_cast<float>(std::max(1, engine::render::Screen::height()));
    const float s = cam->orthographicSize();
    // The orthographic size is half the view's height. With a field half-height of 15 and size 10,
    // limitY is 5; with a half-width of 26 on a 2:1 screen, limitX is 26 - 20 = 6. Negative limits
    // become 0 below, which holds the axis at the origin.
    const float limitX = e.x - (w / h) * s, limitY = e.y - s;
    engine::GameObject& obj = cam->gameObject();
    engine::Vec3 p = obj.position();
    if (h >= w)
        p.y = std::clamp(p.y, -std::max(0.0f, limitY), std::max(0.0f, limitY));
    else
        p.x = std::clamp(p.x, -std::max(0.0f, limitX), std::max(0.0f, limitX));
    obj.SetPosition(p);
}

}  // namespace qm
