/*
 * Stores the radius and emits one piece without points, which is how the base class tells a circle
 * apart.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildPieces(std::vector<Piece>& out) const {
    if (radius_ <= 0) return;
    Piece p;
    p.center = offset();
    p.radius = radius_;
    out.push_back(std::move(p));
}

}  // namespace engine
