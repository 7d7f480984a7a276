#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

// Keeps a horizontal list cheap to draw: from its start, every frame, it shows its child
// "layout" only while its own world x lies strictly between the x of the interface objects
// "pos/left" minus 1 and "pos/right" plus 1; the child is touched only when that changes.
class SelfScrollItemHider : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    bool isCheck = false;
    bool isShow = false;
    engine::Ref<engine::GameObject> trLayout;
    float limitLeft = 0, limitRight = 0;
};

}  // namespace qm
