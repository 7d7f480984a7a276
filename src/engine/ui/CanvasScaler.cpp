/*
 * Blends the width and height ratios as logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(float w, float h) const {
    if (mode_ == ScaleMode::ConstantPixelSize || reference_.x <= 0 || reference_.y <= 0 || w <= 0 || h <= 0)
        return scaleFactor_ > 0 ? scaleFactor_ : 1;
    float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
    // For 1600x600 against 800x600 with match 0.5: lw 1, lh 0, scale 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * match_);
}

}  // namespace engine::ui
