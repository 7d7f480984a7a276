#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/ObjectPrefetch.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/render/ComponentAs.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

std::vector<Ref<LayoutGroup>>& Groups() {
    static std::vector<Ref<LayoutGroup>> v;
    return v;
}
std::vector<Ref<ContentSizeFitter>>& Fitters() {
    static std::vector<Ref<ContentSizeFitter>> v;
    return v;
}
uint64_t gLastLayoutFrame = UINT64_MAX;
const StartValues startValues{Groups(), Fitters(), gLastLayoutFrame};

template <class T>
void Remove(std::vector<Ref<T>>& v, T& item) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<T>& r) { return !r || r.Get() == &item; }),
            v.end());
}

// A world transform of the interface plane: p -> origin + ax * p.x + ay * p.y.
struct Affine {
    Vec2 origin{}, ax{1, 0}, ay{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
    Affine Then(const GameObject& child) const {
        Vec3 p = child.localPosition(), s = child.localScale();
        float r = child.localRotation() * kDegToRad;
        // Most interface objects are not turned: no sine and cosine for them (the values are
        // the same ones).
        float c = 1, sn = 0;
        if (r != 0) {
            c = std::cos(r);
            sn = std::sin(r);
        }
        Vec2 lx{c * s.x, sn * s.x}, ly{-sn * s.y, c * s.y};
        Affine a;
        a.origin = Apply(p.xy());
        a.ax = ax * lx.x + ay * lx.y;
        a.ay = ax * ly.x + ay * ly.y;
        return a;
    }
    bool Invert(Vec2 screen, Vec2& local) const {
        float det = ax.x * ay.y - ay.x * ax.y;
        if (std::fabs(det) < 1e-12f) return false;
        Vec2 d = screen - origin;
        local = {(d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
        return true;
    }
    static Affine Of(const GameObject& obj) {
        Affine a;
        a.origin = obj.TransformPoint({0, 0, 0}).xy();
        a.ax = obj.TransformPoint({1, 0, 0}).xy() - a.origin;
        a.ay = obj.TransformPoint({0, 1, 0}).xy() - a.origin;
        return a;
    }
};

struct WalkState {
    Affine xf;
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    std::optional<render::Rect> clip;
    render::Rect rect;  // the object's local rectangle
};

render::Rect ScreenBounds(const Affine& a, const render::Rect& r) {
    Vec2 p[4] = {a.Apply({r.x, r.y}), a.Apply({r.xMax(), r.y}), a.Apply({r.xMax(), r.yMax()}),
                 a.Apply({r.x, r.yMax()})};
    Vec2 lo = p[0], hi = p[0];
    for (Vec2 q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return render::Rect::MinMax(lo, hi);
}

// What the walks need to know of a component, learnt once per class.
enum Kind : uint8_t {
    kRectTransform = 1,
    kGroup = 2,
    kMask = 4,
    kSelectable = 8,
    kGraphic = 16,
    kOverlay = 32,
    kImage = 64,  // an Image itself (not a class made from it): it draws only inside its rectangle
};

uint8_t KindOf(Component& c) {
    static render::ClassMemo<uint8_t> kinds;
    return kinds.Get(c, [&] {
        return static_cast<uint8_t>(
            (dynamic_cast<RectTransform*>(&c) ? kRectTransform : 0) |
            (dynamic_cast<CanvasGroup*>(&c) ? kGroup : 0) | (dynamic_cast<Mask*>(&c) ? kMask : 0) |
            (dynamic_cast<Selectable*>(&c) ? kSelectable : 0) | (dynamic_cast<Graphic*>(&c) ? kGraphic : 0) |
            (dynamic_cast<ICanvasOverlay*>(&c) ? kOverlay : 0) | (typeid(c) == typeid(Image) ? kImage : 0));
    });
}

// An object's components with their kinds, and the kinds of all of them together.
struct Parts {
    static constexpr size_t kMax = 16;
    uint8_t kinds[kMax];
    size_t count = 0;
    uint8_t all = 0;
    RectTransform* rectTransform = nullptr;

    explicit Parts(const GameObject& obj) {
        count = std::min(obj.componentCount(), kMax);
        for (size_t i = 0; i < count; ++i) {
            Component& c = obj.component(i);
            kinds[i] = KindOf(c);
            all |= kinds[i];
            if ((kinds[i] & kRectTransform) && !rectTransform)
                rectTransform = static_cast<RectTransform*>(&c);
        }
        // More components than the table holds (never seen in the game): the rest are looked at
        // as they come.
        for (size_t i = count; i < obj.componentCount(); ++i) {
            all |= KindOf(obj.component(i));
            if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(&obj.component(i));
        }
    }
    uint8_t Of(const GameObject& obj, size_t i) const {
        return i < count ? kinds[i] : KindOf(obj.component(i));
    }
};

// The object's local rectangle from its parent's, as RectTransform::LocalRectOf answers it.
render::Rect RectIn(const Parts& parts, const render::Rect& parentRect) {
    const RectTransform* rt = parts.rectTransform;
    if (!rt) return parentRect;
    const Vec2 aMin = rt->anchorMin(), aMax = rt->anchorMax(), size = rt->sizeDelta(), pivot = rt->pivot();
    float w = parentRect.width * (aMax.x - aMin.x) + size.x;
    float h = parentRect.height * (aMax.y - aMin.y) + size.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// The state below `obj` (groups and masks on it applied); `maskHides` tells whether the
// object's own graphic is hidden by its mask.
WalkState Enter(const GameObject& obj, const Parts& parts, const WalkState& parent, bool& maskHides,
                bool& hasMask) {
    WalkState s = parent;
    maskHides = false;
    hasMask = false;
    if (!(parts.all & (kGroup | kMask))) return s;
    for (size_t i = 0; i < obj.componentCount(); ++i) {
        const uint8_t kind = parts.Of(obj, i);
        if (!(kind & (kGroup | kMask))) continue;
        Component& c = obj.component(i);
        if (!c.enabled()) continue;
        if (kind & kGroup) {
            auto* g = static_cast<CanvasGroup*>(&c);
            if (g->ignoreParentGroups()) {
                s.alpha = g->alpha();
                s.interactable = g->interactable();
                s.blocks = g->blocksRaycasts();
            } else {
                s.alpha *= g->alpha();
                s.interactable = s.interactable && g->interactable();
                s.blocks = s.blocks && g->blocksRaycasts();
            }
        } else {
            hasMask = true;
            maskHides = !static_cast<Mask*>(&c)->showMaskGraphic();
        }
    }
    return s;
}

// The walks go through tens of thousands of objects spread over the heap and would wait on the
// memory of each one in turn. Siblings further on are asked for ahead, in stages that each read
// only what the stage before brought: the object; then its lists of components and children;
// then its components and first children; then, once a component's class is known, the rest
// of a graphic's or a rectangle's fields (they lie past the first lines of their component: a
// label's kept picture and settings, a rectangle's anchors and size; for a label, as far as its
// flag of a kept picture and its drawn rectangle, past 400 bytes, which its draw reads first),
// and the children's lists; then the children's components and the rest of theirs. An object's
// fields that a walk reads lie in its first two cache lines.
constexpr size_t kGraphicBytes = 448, kRectBytes = 192, kObjectBytes = 128;
void PrefetchLists(const GameObject& obj) {
    PrefetchComponentList(obj);
    if (obj.childCount()) Prefetch(obj.childSlots(), sizeof(void*));
}
// The components' first two lines: their class and their common fields.
void PrefetchParts(const GameObject& obj) {
    PrefetchComponents(obj, 128);
}
void PrefetchRest(const GameObject& obj) {
    for (size_t i = 0; i < obj.componentCount(); ++i) {
        Component& c = obj.component(i);
        const uint8_t kind = KindOf(c);
        const char* p = reinterpret_cast<const char*>(&c);
        if (kind & kGraphic)
            Prefetch(p + 128, kGraphicBytes - 128);
        else if (kind & kRectTransform)
            Prefetch(p + 128, kRectBytes - 128);
    }
}
constexpr size_t kChildrenAhead = 4;
template <class F>
void EachShownChild(const GameObject& o, F&& f) {
    for (size_t k = 0; k < std::min(o.childCount(), kChildrenAhead); ++k)
        if (o.child(k).activeSelf()) f(o.child(k));
}
// A hidden object (a damage number kept for reuse, a closed window) is passed over by the walk
// without a look at its parts: nothing of it is asked for beyond the object itself.
void PrefetchAhead(const GameObject& parent, size_t i) {
    const size_t n = parent.childCount();
    if (i + 6 < n) Prefetch(&parent.child(i + 6), kObjectBytes);
    if (i + 5 < n)
        if (const GameObject& o = parent.child(i + 5); o.activeSelf()) PrefetchLists(o);
    if (i + 4 < n)
        if (const GameObject& o = parent.child(i + 4); o.activeSelf()) {
            PrefetchParts(o);
            for (size_t k = 0; k < std::min(o.childCount(), kChildrenAhead); ++k)
                Prefetch(&o.child(k), kObjectBytes);
        }
    if (i + 3 < n)
        if (const GameObject& o = parent.child(i + 3); o.activeSelf()) {
            PrefetchRest(o);
            EachShownChild(o, PrefetchLists);
        }
    if (i + 2 < n)
        if (const GameObject& o = parent.child(i + 2); o.activeSelf()) EachShownChild(o, PrefetchParts);
    if (i + 1 < n)
        if (const GameObject& o = parent.child(i + 1); o.activeSelf()) EachShownChild(o, PrefetchRest);
}

// Whether a local rectangle drawn with `xf` lies wholly outside the screen and the clip, with a
// margin for the painter's rounding to whole pixels: what is drawn inside it makes no call.
bool OutsideArea(const render::Painter& painter, const std::optional<render::Rect>& clip, const Affine& xf,
                 const render::Rect& rect) {
    constexpr float kMargin = 4;
    const render::Rect b = ScreenBounds(xf, rect);
    float x0 = 0, y0 = 0, x1 = static_cast<float>(painter.width()), y1 = static_cast<float>(painter.height());
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->xMax());
        y1 = std::min(y1, clip->yMax());
    }
    return b.x > x1 + kMargin || b.y > y1 + kMargin || b.xMax() < x0 - kMargin || b.yMax() < y0 - kMargin;
}

void DrawTree(GameObject& obj, const WalkState& parent, render::Painter& painter, double realTime,
              bool isRoot) {
    if (!obj.activeSelf() || obj.IsBeingDestroyed()) return;
    const Parts parts(obj);
    WalkState here = parent;
    if (!isRoot) {
        here.xf = parent.xf.Then(obj);
        here.rect = RectIn(parts, parent.rect);
    }
    const render::Rect rect = here.rect;
    bool maskHides, hasMask;
    WalkState below = Enter(obj, parts, here, maskHides, hasMask);
    if (below.alpha <= 0) return;
    if (parts.all & (kSelectable | kGraphic | kOverlay)) {
        painter.SetClip(here.clip);
        DrawContext ctx{painter,
                        below.alpha,
                        rect,
                        below.xf.origin,
                        below.xf.ax,
                        below.xf.ay,
                        std::sqrt(below.xf.ay.x * below.xf.ay.x + below.xf.ay.y * below.xf.ay.y),
                        realTime};
        if (parts.all & kSelectable)
            for (size_t i = 0; i < obj.componentCount(); ++i)
                if (parts.Of(obj, i) & kSelectable) {
                    auto* sel = static_cast<Selectable*>(&obj.component(i));
                    sel->ApplyStateTint(below.interactable && sel->enabled());
                }
        // Images wholly off the screen (a bar of an enemy beyond the view) are passed over.
        const bool imagesOff =
            !maskHides && (parts.all & kImage) && OutsideArea(painter, here.clip, below.xf, rect);
        if (!maskHides && (parts.all & kGraphic))
            for (size_t i = 0; i < obj.componentCount(); ++i) {
                const uint8_t kind = parts.Of(obj, i);
                if (!(kind & kGraphic) || (imagesOff && (kind & kImage))) continue;
                Component& c = obj.component(i);
                if (c.enabled()) static_cast<Graphic*>(&c)->Draw(ctx);
            }
        if (parts.all & kOverlay)
            for (size_t i = 0; i < obj.componentCount(); ++i) {
                if (!(parts.Of(obj, i) & kOverlay)) continue;
                Component& c = obj.component(i);
                if (c.enabled()) dynamic_cast<ICanvasOverlay*>(&c)->DrawOverlay(ctx);
            }
    }
    if (hasMask) {
        render::Rect b = ScreenBounds(below.xf, rect);
        below.clip = below.clip ? render::Rect::Intersect(*below.clip, b) : b;
    }
    below.rect = rect;
    const size_t n = obj.childCount();
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(obj, i);
        DrawTree(obj.child(i), below, painter, realTime, false);
    }
}

void HitTree(GameObject& obj, const WalkState& parent, Vec2 point, std::vector<GameObject*>& hits,
             bool isRoot) {
    if (!obj.activeSelf() || obj.IsBeingDestroyed()) return;
    const Parts parts(obj);
    WalkState here = parent;
    if (!isRoot) {
        here.xf = parent.xf.Then(obj);
        here.rect = RectIn(parts, parent.rect);
    }
    const render::Rect rect = here.rect;
    bool maskHides, hasMask;
    WalkState below = Enter(obj, parts, here, maskHides, hasMask);
    bool inClip = !here.clip || here.clip->Contains(point);
    if (below.blocks && inClip && (parts.all & kGraphic)) {
        Vec2 local;
        bool inside = below.xf.Invert(point, local) && local.x >= rect.x && local.y >= rect.y &&
                      local.x <= rect.xMax() && local.y <= rect.yMax();
        if (inside)
            for (size_t i = 0; i < obj.componentCount(); ++i) {
                if (!(parts.Of(obj, i) & kGraphic)) continue;
                auto* g = static_cast<Graphic*>(&obj.component(i));
                if (g->enabled() && g->raycastTarget()) {
                    hits.push_back(&obj);
                    break;
                }
            }
    }
    if (hasMask) {
        render::Rect b = ScreenBounds(below.xf, rect);
        below.clip = below.clip ? render::Rect::Intersect(*below.clip, b) : b;
    }
    below.rect = rect;
    for (size_t i = 0; i < obj.childCount(); ++i) HitTree(obj.child(i), below, point, hits, false);
}

int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

void CanvasSystem::RegisterLayout(LayoutGroup& g) {
    Groups().emplace_back(g);
}
void CanvasSystem::UnregisterLayout(LayoutGroup& g) {
    Remove(Groups(), g);
}
void CanvasSystem::RegisterFitter(ContentSizeFitter& f) {
    Fitters().emplace_back(f);
}
void CanvasSystem::UnregisterFitter(ContentSizeFitter& f) {
    Remove(Fitters(), f);
}
uint64_t CanvasSystem::lastLayoutFrame() {
    return gLastLayoutFrame;
}
void CanvasSystem::ResetFrameCount() {
    gLastLayoutFrame = UINT64_MAX;
}

namespace {

// The layout pass goes over thousands of marked objects each frame (rising damage numbers,
// bars following their enemies) spread over the heap, and would wait on the memory of each in
// turn. The objects a list holds further on are asked for ahead, in two steps: the object
// itself; then, once it has arrived, its components as far as a rectangle's fields (its
// anchors, size and kept positions lie past the first line). An inactive object is passed over
// by the pass, so nothing of it is asked for beyond the object.
constexpr size_t kLayoutObjectAhead = 12, kLayoutPartsAhead = 6, kLayoutRectBytes = 192;
template <class At>
void PrefetchLayoutAhead(size_t i, size_t n, At&& at) {
    if (i + kLayoutObjectAhead < n) Prefetch(&at(i + kLayoutObjectAhead), sizeof(GameObject));
    if (i + kLayoutPartsAhead < n) {
        const GameObject& o = at(i + kLayoutPartsAhead);
        if (o.activeSelf()) PrefetchComponents(o, kLayoutRectBytes);
    }
}

// The object's rectangle, as GetComponent answers it. The type record of the class itself
// answers at once; any other (a graphic beside the rectangle) is asked of the classes learnt
// once, as a failed exact type test would compare class names.
RectTransform* RectOf(const GameObject& obj) {
    for (size_t i = 0; i < obj.componentCount(); ++i)
        if (auto* rt = render::ComponentAs<RectTransform>(obj.component(i))) return rt;
    return nullptr;
}

// Refreshes the rectangles of an active subtree, parents first, each with its parent's
// rectangle carried down rather than worked out again up the whole chain. A subtree nothing
// touched since the last update (GameObject::layoutTouched) whose parent rectangle is the same
// is passed over: refreshing it would write every local position as it stands. Marks are
// cleared behind the walk, children first, so that a write the walk itself makes (a
// committed local position) never leaves a mark above an unmarked ancestor.
void RefreshTree(GameObject& obj, const render::Rect& parentRect, bool parentChanged) {
    if (!obj.activeSelf()) return;
    if (!parentChanged && !obj.layoutTouched()) return;
    render::Rect own = parentRect;
    bool ownChanged = parentChanged;
    if (auto* rt = RectOf(obj)) {
        rt->RefreshIn(parentRect);
        own = rt->RectIn(parentRect);
        ownChanged = !rt->LaidOutAs(own);
    }
    if (ownChanged) {
        for (size_t i = 0; i < obj.childCount(); ++i) {
            PrefetchLayoutAhead(i, obj.childCount(), [&](size_t k) -> GameObject& { return obj.child(k); });
            RefreshTree(obj.child(i), own, true);
        }
    } else {
        // Only the marked children have anything to refresh; the list is read by place, as a
        // refresh could in principle mark one more.
        const std::vector<GameObject*>& touched = obj.touchedChildren();
        for (size_t i = 0; i < touched.size(); ++i) {
            PrefetchLayoutAhead(i, touched.size(), [&](size_t k) -> GameObject& { return *touched[k]; });
            RefreshTree(*touched[i], own, false);
        }
    }
    obj.ClearLayoutTouch();
}

}  // namespace

void CanvasSystem::UpdateLayout() {
    gLastLayoutFrame = Time::frameCount();
    for (Canvas* c : Canvas::Roots()) {
        c->Apply();
        // Parents first, so each child reads its parent's final rectangle.
        GameObject& root = c->gameObject();
        RefreshTree(root, root.parent() ? RectTransform::LocalRectOf(*root.parent()) : render::Rect{}, true);
    }
    // Layout controllers under a canvas, with their depth in the tree.
    struct Item {
        int depth;
        LayoutGroup* group;
        ContentSizeFitter* fitter;
    };
    std::vector<Item> items;
    for (auto& r : Groups())
        if (LayoutGroup* g = r.Get(); g && g->isActiveAndEnabled() && Canvas::RootOf(g->gameObject()))
            items.push_back({Depth(g->gameObject()), g, nullptr});
    for (auto& r : Fitters())
        if (ContentSizeFitter* f = r.Get(); f && f->isActiveAndEnabled() && Canvas::RootOf(f->gameObject()))
            items.push_back({Depth(f->gameObject()), nullptr, f});
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes from the deepest groups up.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->group) it->group->CalculateLayoutInput(axis);
        // Then placement from the top down: a fitter sizes its object before the object's group
        // places the children.
        for (size_t k = 0; k < items.size();) {
            size_t end = k;
            while (end < items.size() && items[end].depth == items[k].depth) ++end;
            for (size_t j = k; j < end; ++j)
                if (items[j].fitter) items[j].fitter->SetLayout(axis);
            for (size_t j = k; j < end; ++j)
                if (items[j].group) items[j].group->SetLayout(axis);
            k = end;
        }
    }
}

void CanvasSystem::Draw(render::Painter& painter, double realTime) {
    for (Canvas* c : Canvas::Roots()) {
        WalkState s;
        s.xf = Affine::Of(c->gameObject());
        s.rect = RectTransform::LocalRectOf(c->gameObject());
        DrawTree(c->gameObject(), s, painter, realTime, true);
    }
    painter.SetClip(std::nullopt);
}

std::vector<GameObject*> CanvasSystem::Raycast(Vec2 screen) {
    std::vector<GameObject*> hits;
    for (Canvas* c : Canvas::Roots()) {
        WalkState s;
        s.xf = Affine::Of(c->gameObject());
        s.rect = RectTransform::LocalRectOf(c->gameObject());
        HitTree(c->gameObject(), s, screen, hits, true);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine::ui
