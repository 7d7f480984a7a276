#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace qm {

// Keeps a long list cheap to draw: every 0.3 s of game time after Init it shows its item's
// child "layout" only while the item's world y lies between the y of "pos_bottom" and of
// "pos_top" (bounds included), two children of the object three levels up.
class ScrollItem_hider : public engine::Component {
  public:
    static constexpr double kPeriod = 0.3;

    // Reads the bounds and starts the periodic test (the first test at once).
    void Init();

    engine::Vec2 pos_top{0, 0}, pos_bottom{0, 0};
    float timer = 0;
    bool isCheckPos = false;
    engine::Ref<engine::GameObject> objLayout;

  private:
    engine::Task<void> Check();
    void Test();
    engine::Ref<engine::GameObject> trTop_, trBottom_;
};

}  // namespace qm
