#pragma once

#include "engine/physics/Collider.h"

// A rectangle collider: `size` (width, height in local units) centred on `offset`. Units
// size their attack boxes at run time, so both can change while the collider is in use; the
// change applies before the next step or query.
namespace engine {

class BoxCollider2D final : public Collider {
  public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;

    Vec2 size() const { return size_; }
    // Negative sizes count as their absolute value; a zero width or height has no area.
    void SetSize(Vec2 size);

  protected:
    void BuildPieces(std::vector<Piece>& out) const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
