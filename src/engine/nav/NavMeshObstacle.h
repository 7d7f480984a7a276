#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// Carves its footprint out of every navigation mesh it lies on while it is enabled and its
// object active, so that paths go around it; agents keep their radius away from it as they do
// from the mesh's edges. Switching it on or off (or changing its shape) is carved before the
// next path query or agent step answers, in the same frame; when its object moves, the carve
// follows from the next fixed step. Sizes are in the object's local units and scale, turn
// and move with it.
namespace engine {

enum class NavMeshObstacleShape { Box, Cylinder };

namespace detail {
class NavSystem;
struct NavObstacleShape;
}  // namespace detail

class NavMeshObstacle : public Component {
  public:
    NavMeshObstacle() = default;
    // A copy has the shape; it carves once it is enabled in the scene.
    NavMeshObstacle(const NavMeshObstacle& other);
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape shape);
    // The footprint's centre in local units.
    Vec2 center() const { return center_; }
    void SetCenter(Vec2 localCenter);
    // Box width and height in local units.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 localSize);
    // Cylinder radius in local units (scaled by the larger of the object's x and y scale).
    float radius() const { return radius_; }
    void SetRadius(float localRadius);

    // Enabled in the scene, so it carves every mesh its footprint lies on.
    bool isCarving() const { return registered_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::NavSystem;
    void Changed();
    detail::NavObstacleShape WorldShape() const;

    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vec2 center_{};
    Vec2 size_{1, 1};
    float radius_ = 0.5f;
    bool registered_ = false;
};

}  // namespace engine
