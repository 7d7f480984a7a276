#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> list;
    static const StartValues startValues{list};
    return list;
}
}  // namespace

void Canvas::OnEnable() {
    Registry().emplace_back(*this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Ref<Canvas>& c) { return !c || c.Get() == this; }),
            r.end());
}

std::vector<Canvas*> Canvas::Roots() {
    std::vector<Canvas*> out;
    for (auto& r : Registry()) {
        Canvas* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
            if (auto* pc = p->GetComponent<Canvas>(); pc && pc->enabled()) nested = true;
        if (!nested) out.push_back(c);
    }
    // Scene order for ties: objects earlier in a depth-first walk draw first.
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : out) {
        std::vector<int> path;
        for (const GameObject* o = &c->gameObject(); o->parent(); o = o->parent())
            path.push_back(o->SiblingIndex());
        std::reverse(path.begin(), path.end());
        keyed.emplace_back(std::move(path), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder() != b.second->sortingOrder())
            return a.second->sortingOrder() < b.second->sortingOrder();
        return a.first < b.first;
    });
    out.clear();
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

Canvas* Canvas::RootOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

void Canvas::Apply() {
    GameObject& obj = gameObject();
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) rt = &obj.AddComponent<RectTransform>();
    float w = static_cast<float>(render::Screen::width()), h = static_cast<float>(render::Screen::height());
    auto* scaler = obj.GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(w, h) : 1.0f;
    if (!(s > 0)) s = 1;
    scaleFactor_ = s;
    // The canvas is placed again every frame; a write of the value it already holds leaves the
    // world maps below it as they are.
    obj.SetLocalScale({s, s, 1});
    obj.SetLocalRotation(0);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    Vec3 centre{w / 2, h / 2, obj.position().z};
    Vec3 local = obj.parent() ? obj.parent()->InverseTransformPoint(centre) : centre;
    // A position write marks the layout even with the same bits (the canvas reads a written
    // position as a placement), so the unchanged place is not written at all.
    const Vec3 held = obj.localPosition();
    if (const Vec3 at{local.x, local.y, held.z}; std::memcmp(&at, &held, sizeof at) != 0) obj.SetLocalPosition(at);
    rt->Refresh();
}

}  // namespace engine::ui
