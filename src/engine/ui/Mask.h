#pragma once

#include "engine/Component.h"

// Clips the drawing and the pointer hits of everything below its object to the object's
// rectangle (its screen bounds when rotated). The object's own graphic is drawn only with
// showMaskGraphic.
namespace engine::ui {

class Mask : public Component {
  public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine::ui
