/*
 * Computes a rectangle from its parent's rectangle, the anchors, pivot and size delta, and keeps
 * two records of its place in agreement: the anchored position held here and the object's local
 * position. Sync takes a direct move of the object into the anchored position, which it detects by
 * comparing with lastWritten_; Commit writes the anchored position back out as a local position
 * and updates lastWritten_. Setters therefore run Sync before they change a value and Commit after
 * it, or a pending move would be overwritten.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

// Climbs through the ancestors, since rect() asks ParentRect, which comes back here. RectIn and
// RefreshIn spare a walk that already holds the parent's rectangle this climb.
render::Rect RectTransform::LocalRectOf(const GameObject& obj) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return rt->rect();
    if (GameObject* p = obj.parent()) return LocalRectOf(*p);
    return {};
}

render::Rect RectTransform::ParentRect() const {
    GameObject* p = gameObject().parent();
    return p ? LocalRectOf(*p) : render::Rect{};
}

render::Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

render::Rect RectTransform::RectIn(const render::Rect& pr) const {
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// lastParent_ and parentKnown_ keep their defaults, so the copy's first Sync treats its parent as
// new. lastWritten_ is copied so that this Sync can still tell whether the copy was moved.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchoredPosition_(o.anchoredPosition_),
      lastWritten_(o.lastWritten_),
      synced_(o.synced_) {}

// The point in the parent's space that the anchored position is measured from: the pivot's
// fraction of the anchors' span. For a parent from -400 to 400, anchors 0.25 to 0.75 and pivot 0,
// x is -200.
Vec2 RectTransform::AnchorReference(const render::Rect& pr) const {
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::Sync(const render::Rect* parentRect) const {
    Vec3 cur = gameObject().localPosition();
    const GameObject* parent = gameObject().parent();
    // The first call only records a baseline. The anchored position keeps its value, and the next
    // Commit places the object by it.
    if (!synced_) {
        lastWritten_ = cur.xy();
        synced_ = true;
        lastParent_ = parent;
        parentKnown_ = true;
        return;
    }
    bool moved = cur.x != lastWritten_.x || cur.y != lastWritten_.y;
    if (!parentKnown_ || parent != lastParent_) {
        // A copy keeps its anchored position unless it was placed; a re-parented object stays
        // where its local position puts it.
        bool derive = parentKnown_ || moved;
        lastParent_ = parent;
        parentKnown_ = true;
        if (derive) {
            // Reverses Commit: local x 30 with a reference at -100 gives an anchored x of 130.
            anchoredPosition_ = cur.xy() - (parentRect ? AnchorReference(*parentRect) : AnchorReference());
            lastWritten_ = cur.xy();
        }
        return;
    }
    if (moved) {
        // Adding the difference, rather than deriving from the reference again, keeps a resize of
        // the parent since the last write out of the anchored position.
        anchoredPosition_ += cur.xy() - lastWritten_;
        lastWritten_ = cur.xy();
    }
}

void RectTransform::Commit(const render::Rect& parentRect) const {
    Vec2 lp = AnchorReference(parentRect) + anchoredPosition_;
    GameObject& obj = const_cast<GameObject&>(gameObject());
    Vec3 cur = obj.localPosition();
    if (cur.x != lp.x || cur.y != lp.y) obj.SetLocalPosition({lp.x, lp.y, cur.z});
    lastWritten_ = lp;
    synced_ = true;
    lastParent_ = obj.parent();
    parentKnown_ = true;
}

void RectTransform::Refresh() const {
    RefreshIn(ParentRect());
}

void RectTransform::RefreshIn(const render::Rect& parent) const {
    Sync(&parent);
    Commit(parent);
}

// Overwrites the noted rectangle on each call, so asking twice with the same one answers true the
// second time.
bool RectTransform::LaidOutAs(const render::Rect& own) const {
    const bool same = laidOutKnown_ && laidOut_ == own;
    laidOut_ = own;
    laidOutKnown_ = true;
    return same;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

Vec2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPosition_ + Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::ChangedShape(Vec2 oldSize) {
    gameObject().TouchLayout();
    Commit();
    // Children hang on this rectangle's corners, which move when its size or pivot changes.
    if (rect().size() != oldSize) RefreshChildRects(gameObject());
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Must run while the old anchors hold, because a pending re-parenting is converted with them.
    Sync();
    Vec2 old = rect().size();
    anchorMin_ = min;
    anchorMax_ = max;
    ChangedShape(old);
}

// A new pivot shifts the corners around the origin while the size stays equal, so ChangedShape
// would skip the children; they are refreshed unconditionally here.
void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    Sync();
    pivot_ = v;
    gameObject().TouchLayout();
    Commit();
    RefreshChildRects(gameObject());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPosition_ = v;
    gameObject().TouchLayout();
    Commit();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (v == sizeDelta_) return;
    Vec2 old = rect().size();
    sizeDelta_ = v;
    ChangedShape(old);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and anchored position 0, raising the offset from -50 to -40 gives size delta 90 and position
// 5, so offsetMax stays 50. offsetMin() has already run Sync.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - offsetMin();
    if (offset == Vec2{}) return;
    Vec2 old = rect().size();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    ChangedShape(old);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - offsetMax();
    if (offset == Vec2{}) return;
    Vec2 old = rect().size();
    sizeDelta_ += offset;
    anchoredPosition_ += Vec2{offset.x * pivot_.x, offset.y * pivot_.y};
    ChangedShape(old);
}

// Solves RectIn for the size delta: width 300 in a parent 800 wide with anchors 0 to 1 needs -500.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    render::Rect pr = ParentRect();
    Vec2 sd = sizeDelta_;
    if (axis == 0)
        sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vec3 (&c)[4]) const {
    render::Rect r = rect();
    const GameObject& o = gameObject();
    c[0] = o.TransformPoint({r.x, r.y, 0});
    c[1] = o.TransformPoint({r.x, r.yMax(), 0});
    c[2] = o.TransformPoint({r.xMax(), r.yMax(), 0});
    c[3] = o.TransformPoint({r.xMax(), r.y, 0});
}

render::Rect RectTransform::WorldBounds() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo{c[0].x, c[0].y}, hi = lo;
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return render::Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return gameObject().InverseTransformPoint({screen, 0}).xy();
}

// Testing in local space also handles rotated objects. Points on the edges count as inside.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    render::Rect r = rect();
    Vec2 p = ScreenToLocal(screen);
    return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax();
}

// Goes on through children without a RectTransform, since they pass their parent's rectangle on to
// their own children.
void RefreshChildRects(const GameObject& obj) {
    for (size_t i = 0; i < obj.childCount(); ++i) {
        GameObject& c = obj.child(i);
        if (auto* rt = c.GetComponent<RectTransform>()) rt->Refresh();
        RefreshChildRects(c);
    }
}

}  // namespace engine::ui
