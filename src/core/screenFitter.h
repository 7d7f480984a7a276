#pragma once

namespace engine {
class GameObject;
}

// Pivot helpers for scroll contents that may be wider than the interface. Nothing in the game
// calls them; they stay for layouts that want them.
namespace qm::screenFitter {

// Logs the widths, then pivots the content at its top-left (0, 1) when the interface root is
// narrower than the content, else at its top centre (0.5, 1).
void Set_contentPivot(engine::GameObject& content);
void Set_pivotCenter(engine::GameObject& content);  // pivot (0.5, 1)
void Set_pivotLeft(engine::GameObject& content);    // pivot (0, 1)

}  // namespace qm::screenFitter
