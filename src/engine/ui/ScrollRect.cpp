/*
 * Moves a content rectangle inside a view, following the pointer during a drag and gliding or
 * springing back in LateUpdate afterwards. Both paths work out a wanted anchored position, ask
 * CalculateOffset how far the content would leave the view's edges uncovered, and write through
 * SetContentPosition, which holds a locked axis still. Edges are compared in the view's local
 * space, and a step of the anchored position is taken as an equal step there. LateUpdate also
 * estimates the velocity while dragging, which the glide after the release starts from.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Turns a pull past the edge into the smaller distance shown, which grows ever more slowly towards
// viewSize and keeps the sign of the pull. A pull of 100 in a view of 400 shows about 48.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// The critically damped spring of the common game engines' SmoothDamp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A cheap approximation of e to the power -x, the decay over this step.
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step that would pass the target lands on it and leaves no velocity, so the spring does not
    // swing. The division needs a dt above zero, which LateUpdate ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Gives both rectangles in the view's local space; a rotated or scaled content is represented by
// the box around its corners. Without a view or content the two are equal, so nothing counts as
// out of bounds.
void ScrollRect::Bounds(render::Rect& view, render::Rect& content) const {
    RectTransform* v = View();
    RectTransform* c = content_.Get();
    view = v ? v->rect() : render::Rect{};
    if (!v || !c) {
        content = view;
        return;
    }
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    const GameObject& vo = v->gameObject();
    Vec2 lo = vo.InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (const Vec3& w : corners) {
        Vec2 p = vo.InverseTransformPoint(w).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A content smaller than the view behaves as if it were as large, kept at its pivot.
    Vec2 size = hi - lo, pivot = c->pivot();
    // A content 100 high in a view 300 high has an excess of 200; with pivot y 1 all of it goes
    // below, which holds the content at the top.
    Vec2 excess{std::max(0.0f, view.width - size.x), std::max(0.0f, view.height - size.y)};
    lo -= Vec2{excess.x * pivot.x, excess.y * pivot.y};
    hi += Vec2{excess.x * (1 - pivot.x), excess.y * (1 - pivot.y)};
    content = render::Rect::MinMax(lo, hi);
}

// Returns the correction that brings the content back to the edge after a move by delta, zero
// where the view stays covered. If a view from 0 to 300 meets a content from 20 to 620, x is -20.
// Bounds makes the content at least as large as the view, so one edge at most per axis needs
// correcting.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movement_ == MovementType::Unrestricted) return offset;
    render::Rect view, content;
    Bounds(view, content);
    Vec2 lo = content.min(), hi = content.max();
    if (horizontal_) {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > view.x)
            offset.x = view.x - lo.x;
        else if (hi.x < view.xMax())
            offset.x = view.xMax() - hi.x;
    }
    if (vertical_) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < view.yMax())
            offset.y = view.yMax() - hi.y;
        else if (lo.y > view.y)
            offset.y = view.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!v || !content_) return;
    pointerStart_ = v->ScreenToLocal(e.position);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content_.Get();
    if (!dragging_ || !v || !c) return;
    Vec2 local = v->ScreenToLocal(e.position);
    // Rebuilt from the start of the drag on each event, so the rubber reduction never builds up
    // and moving the pointer back undoes it.
    Vec2 position = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    // This puts the content on the edge; Elastic then lets part of the pull out again. Pulled 100
    // past the left edge of a view 400 wide, offset is -100 and the content ends about 48 past it.
    position += offset;
    if (movement_ == MovementType::Elastic) {
        render::Rect view = v->rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    float dt = static_cast<float>(Time::unscaledDeltaTime());
    // Both the spring and the velocity estimate divide by dt.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    Vec2 pos = c->anchoredPosition();
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        float* p[2] = {&pos.x, &pos.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        float off[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_ == MovementType::Elastic && off[axis] != 0) {
                float speed = *vel[axis];
                *p[axis] = SmoothDamp(*p[axis], *p[axis] + off[axis], speed, elasticity_, dt);
                // Speeds below one unit per second become zero, so the movement comes to rest
                // instead of creeping on.
                if (std::fabs(speed) < 1) speed = 0;
                *vel[axis] = speed;
            } else if (inertia_) {
                *vel[axis] *= std::pow(deceleration_, dt);
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *p[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        // The content has not moved yet, so the step is passed as a difference from its present
        // position.
        if (movement_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia_) {
        Vec2 now = c->anchoredPosition();
        Vec2 v = (now - prevPosition_) / dt;
        // Blending evens out jerky pointer movement: a frame of 0.02 seconds takes over a fifth of
        // the new speed.
        velocity_ = Vec2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    // Updated outside drags too, so the first frame of a drag measures from the frame before.
    prevPosition_ = c->anchoredPosition();
}

Vec2 ScrollRect::normalizedPosition() const {
    render::Rect view, content;
    Bounds(view, content);
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // A content that fits has nothing hidden to divide by, so the answer is 0 or 1.
        if (contentSize <= viewSize + 0.001f) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(view.x, view.width, content.x, content.width),
            axis(view.y, view.height, content.y, content.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    SetHorizontalNormalizedPosition(n.x);
    SetVerticalNormalizedPosition(n.y);
}

// Reverses normalizedPosition. It writes the position directly, so it also moves an axis locked
// against dragging, and a value outside 0 to 1 puts the content past its edge. Clearing the
// velocity stops a glide from carrying it on.
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    render::Rect view, content;
    Bounds(view, content);
    float hidden = content.height - view.height;
    float want = view.y - value * hidden;  // desired content bottom in view space
    Vec2 p = c->anchoredPosition();
    p.y += want - content.y;
    c->SetAnchoredPosition(p);
    velocity_.y = 0;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    render::Rect view, content;
    Bounds(view, content);
    float hidden = content.width - view.width;
    float want = view.x - value * hidden;
    Vec2 p = c->anchoredPosition();
    p.x += want - content.x;
    c->SetAnchoredPosition(p);
    velocity_.x = 0;
}

// A drag or glide under way on the source does not carry over to the copy.
void ScrollRect::OnCloned(const CloneMap& map) {
    content_ = map.Map(content_);
    viewport_ = map.Map(viewport_);
    dragging_ = false;
    velocity_ = {};
}

}  // namespace engine::ui
