#pragma once

#include <vector>

#include "engine/physics/Collider.h"

// A polygon collider: one closed outline of `points` (local units, moved by `offset`), in
// either winding. Convex outlines of up to 8 points are one shape; larger or concave ones
// are cut into convex pieces, so any simple (not self-crossing) outline works. The default
// outline is the unit square around the origin.
namespace engine {

class PolygonCollider2D final : public Collider {
  public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D&) = default;

    const std::vector<Vec2>& points() const { return points_; }
    // Fewer than 3 distinct points, or an outline with no area, has no shape.
    void SetPoints(std::vector<Vec2> points);

  protected:
    void BuildPieces(std::vector<Piece>& out) const override;

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
