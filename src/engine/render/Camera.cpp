/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen
 * space. A camera joins the list in OnEnable and leaves it in OnDisable, yet All and main still
 * test each entry for an empty reference or an inactive camera. Conversions between world and
 * screen go through viewport space, where 0 to 1 spans the camera's rectangle, and the view is
 * taken as an unrotated box centred on the object's position.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/render/Screen.h"

namespace engine::render {
namespace {
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> v;
    static const StartValues startValues{v};
    return v;
}

// Cameras draw by depth, then in the order they were made.
bool DrawsBefore(const Camera* a, const Camera* b) {
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->creationIndex() < b->creationIndex();
}
}  // namespace

void Camera::OnEnable() {
    Registry().emplace_back(*this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    // Empty references are swept out together with this camera.
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Ref<Camera>& c) { return !c || c.Get() == this; }),
            r.end());
}

std::vector<Camera*> Camera::All() {
    std::vector<Camera*> out;
    for (auto& r : Registry())
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), DrawsBefore);
    return out;
}

Camera* Camera::main() {
    // The first camera in All()'s order that is tagged "MainCamera", else the first of all,
    // found without building and sorting the list: it is asked for every floating bar and
    // damage number of a frame.
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (auto& r : Registry()) {
        Camera* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!first || DrawsBefore(c, first)) first = c;
        // The order is tested before the tag, so the string comparison is skipped for a camera
        // that could not replace the tagged one already found.
        if ((!tagged || DrawsBefore(c, tagged)) && c->gameObject().tag() == "MainCamera") tagged = c;
    }
    return tagged ? tagged : first;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // A rectangle without height has no ratio; 1 avoids the division by zero.
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 c = gameObject().position();
    // size_ is half the view's height in world units: size 5 at aspect 2 shows 20 × 10 units, so a
    // point 5 units right of the camera lands at 0.5 + 5 / 20 = 0.75.
    float halfH = size_, halfW = size_ * aspect();
    return {0.5f + (w.x - c.x) / (2 * halfW), 0.5f + (w.y - c.y) / (2 * halfH), w.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = gameObject().position();
    float halfH = size_, halfW = size_ * aspect();
    return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect p = pixelRect();
    // On an axis where the rectangle has no extent, the result is 0 instead of a division by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

}  // namespace engine::render
