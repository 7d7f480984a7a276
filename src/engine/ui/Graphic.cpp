/*
 * Multiplies the three colour factors per channel; group alpha scales only the opacity.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

Color Graphic::DrawColor(const DrawContext& ctx) const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a * ctx.alpha};
}

}  // namespace engine::ui
