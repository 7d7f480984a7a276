#pragma once

#include "engine/Component.h"

// Sizes its own rectangle to what its content asks for (the layout sizes of its object,
// usually from a layout group or a label), per axis: the minimum or the preferred size.
// A scroll list's content carries one, so that the list grows with its rows.
namespace engine::ui {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; }

    // Sets the size on one axis; run by the canvas update.
    void SetLayout(int axis);

    void OnEnable() override;
    void OnDisable() override;

  private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine::ui
