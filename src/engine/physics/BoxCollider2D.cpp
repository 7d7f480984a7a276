/*
 * Holds the box size and turns it into one four-point piece.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildPieces(std::vector<Piece>& out) const {
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    if (hx <= 0 || hy <= 0) return;
    Vec2 o = offset();
    Piece p;
    p.center = o;
    // Counter-clockwise from the lower left: size (2, 4) at offset (1, 0) gives (0, -2), (2, -2),
    // (2, 2), (0, 2).
    p.points = {{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    out.push_back(std::move(p));
}

}  // namespace engine
