#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// How big interface units are on screen. With ScaleWithScreenSize one unit is one pixel of
// the reference resolution, scaled by a blend of the width and height ratios:
// scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight); with
// ConstantPixelSize it is `scaleFactor`. Lives on the canvas object; read every frame, so
// changes apply from the next canvas update.
namespace engine::ui {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }

    // Screen pixels per interface unit for a screen of the given size.
    float ScaleFor(float screenWidth, float screenHeight) const;

  private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    Vec2 reference_{800, 600};
    float match_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace engine::ui
