#pragma once

#include "engine/physics/Collider.h"

// A circle collider of `radius` (local units) around `offset`. Under a non-uniform scale the
// circle stays round, with the radius scaled by the larger of the two axis scales.
namespace engine {

class CircleCollider2D final : public Collider {
  public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;

    float radius() const { return radius_; }
    // A radius of 0 or below has no area.
    void SetRadius(float radius);

  protected:
    void BuildPieces(std::vector<Piece>& out) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
