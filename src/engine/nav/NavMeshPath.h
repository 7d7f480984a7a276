#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

// A path over the navigation mesh from NavMesh::CalculatePath: whether it reaches its end,
// and its corners from the start point to the end point (world x/y). An agent can be given
// it with NavMeshAgent::SetPath.
namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the end point
    PathPartial,   // the end cannot be reached; the path ends as near to it as the mesh allows
    PathInvalid,   // no path
};

namespace detail {
class NavSystem;
}

class NavMeshPath {
  public:
    NavMeshPathStatus status() const { return status_; }
    // The start point, every turn, and the end point; empty when there is no path.
    const std::vector<Vec2>& corners() const { return corners_; }
    void Clear();

  private:
    friend class detail::NavSystem;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<Vec2> corners_;
    // What SetPath needs: the mesh it was planned on, the polygons it runs through, the end
    // point that was asked for and the point it actually ends at.
    uint32_t instance_ = 0;
    std::vector<unsigned int> polys_;
    Vec2 goal_{};
    Vec2 end_{};
};

}  // namespace engine
