/*
 * Resolves one layout size for an object by asking each of its enabled ILayoutElement components
 * and keeping the winner.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutElementSource.h"

namespace engine::ui {
namespace {

enum class Which { Min, Preferred, Flexible };

float Read(GameObject& obj, int axis, Which which, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (size_t i = 0; i < obj.componentCount(); ++i) {
        Component& c = obj.component(i);
        auto* e = dynamic_cast<ILayoutElement*>(&c);
        if (!e || !c.enabled()) continue;
        LayoutSizes s = e->LayoutInput(axis);
        float v = which == Which::Min ? s.min : which == Which::Preferred ? s.preferred : s.flexible;
        // Skipped before priorities are compared, so an unset value never hides a lower priority.
        // An Image preferring 64 at priority 0 loses to a LayoutElement's 40 at priority 1, but
        // wins if that is -1.
        if (v < 0) continue;
        if (s.priority > bestPriority) {
            best = v;
            bestPriority = s.priority;
        } else if (s.priority == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(GameObject& obj, int axis) {
    return Read(obj, axis, Which::Min, 0);
}

float LayoutUtility::GetPreferredSize(GameObject& obj, int axis) {
    // A preferred size of 30 with a minimum of 50 yields 50.
    return std::max(GetMinSize(obj, axis), Read(obj, axis, Which::Preferred, 0));
}

float LayoutUtility::GetFlexibleSize(GameObject& obj, int axis) {
    return Read(obj, axis, Which::Flexible, 0);
}

}  // namespace engine::ui
