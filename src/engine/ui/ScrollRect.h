#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEvents.h"

// A scroll list: dragging anywhere on it moves its content rectangle inside the viewport
// (usually a child with a Mask). Elastic lets the content be pulled past its edges and
// springs back; Clamped stops at the edges; with inertia the content glides on after a
// release and slows down. Runs on the real clock, so lists scroll while the game is paused.
// A drag on a list cancels the click of the button under the pointer.
namespace engine::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* rt) { content_ = Ref<RectTransform>(rt); }
    // Null: the scroll rect's own rectangle.
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* rt) { viewport_ = Ref<RectTransform>(rt); }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r) { deceleration_ = r; }
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    // 0 = left/bottom edge of the content in view, 1 = right/top edge.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

  private:
    RectTransform* View() const;
    void Bounds(render::Rect& view, render::Rect& content) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);

    Ref<RectTransform> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStart_{}, contentStart_{}, prevPosition_{};
};

}  // namespace engine::ui
