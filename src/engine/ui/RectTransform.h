#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Rect.h"

// The rectangle of an interface object inside its parent's rectangle: anchors (fractions of
// the parent's rectangle, lower-left and upper-right), a pivot (fraction of its own
// rectangle), the pivot's position relative to the anchors (anchored position) and the size
// beyond the anchors' span (size delta). The offsets are the lower-left and upper-right
// corners relative to the anchors; setting both to (0, 0) makes the rectangle fill its
// anchored area.
//
// The object's local position follows: it is the pivot's place in the parent's local space
// and is written whenever a value here changes (and once per frame by the canvas update).
// Moving the object directly (SetLocalPosition, SetPosition) moves the anchored position by
// the same amount, so both ways of placing it agree. After re-parenting, the local position
// the object then has (the kept world place, or the kept local values) is where it stays,
// and the anchored position follows from it. Only x and y are managed; z stays as it is.
//
// An object below a canvas without a RectTransform counts as having its parent's rectangle.
namespace engine::ui {

class RectTransform final : public Component {
  public:
    RectTransform() = default;
    // A copy keeps the anchored position (so an instantiated row lands where its template
    // sits in its own parent), unless it was placed by position before its first refresh.
    RectTransform(const RectTransform& other);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 offsetMin() const;  // lower-left corner relative to the lower-left anchor
    Vec2 offsetMax() const;  // upper-right corner relative to the upper-right anchor

    // Each setter takes effect at once on this object's local position and on its children.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the width (axis 0) or height (axis 1) of the rectangle, keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in the object's local space (the pivot is the origin).
    render::Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right. Interface
    // objects of a screen canvas have world coordinates in screen pixels.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // The smallest world rectangle holding the corners.
    render::Rect WorldBounds() const;
    // Whether a screen point (pixels) lies inside the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in the object's local space, and back (interface objects of a screen
    // canvas; a camera's WorldToScreenPoint gives the screen point of a world position).
    Vec2 ScreenToLocal(Vec2 screen) const;
    Vec2 LocalToScreen(Vec2 local) const;

    // Takes over a direct move of the object and writes its local position again; the canvas
    // update calls it every frame, parents before children.
    void Refresh() const;
    // rect() and Refresh() given the parent's rectangle (what LocalRectOf the parent answers),
    // for walks that go parents first and carry each rectangle down to the children.
    render::Rect RectIn(const render::Rect& parent) const;
    void RefreshIn(const render::Rect& parent) const;
    // Notes the rectangle the canvas update laid the children out in and answers whether it
    // is the one of the update before (a new copy has none).
    bool LaidOutAs(const render::Rect& own) const;

    // The local rectangle of any object: its RectTransform's, else its parent's (recursively);
    // an object outside any rectangle has an empty one at its origin.
    static render::Rect LocalRectOf(const GameObject& obj);

  private:
    // The parent's rectangle is worked out when needed unless given.
    void Sync(const render::Rect* parent = nullptr) const;
    void Commit() const { Commit(ParentRect()); }
    void Commit(const render::Rect& parent) const;
    Vec2 AnchorReference() const { return AnchorReference(ParentRect()); }
    Vec2 AnchorReference(const render::Rect& parent) const;
    void ChangedShape(Vec2 oldSize);
    render::Rect ParentRect() const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{};
    mutable Vec2 lastWritten_{};
    mutable bool synced_ = false;
    mutable const GameObject* lastParent_ = nullptr;
    mutable bool parentKnown_ = false;  // false after a copy
    mutable render::Rect laidOut_{};
    mutable bool laidOutKnown_ = false;
};

// Refreshes the rectangles of every descendant of `obj` (after its rectangle changed).
void RefreshChildRects(const GameObject& obj);

}  // namespace engine::ui
