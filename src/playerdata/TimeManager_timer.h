#pragma once

#include <functional>

#include "engine/Component.h"

// A per-frame caller for an enhancement slot: once armed, it hands the slot id to its
// callback every frame until its object is destroyed. Nothing in the game arms it yet.
namespace qm {

class TimeManager_timer : public engine::Component {
  public:
    // Arms the timer with the slot and the callback.
    void Check_enhanceSlot(int slotId, std::function<void(int)> callback);
    void Update() override;
    void OnDestroy() override;

    std::function<void(int)> onFeedback;
    bool isTimer = false;
    int enhance_slot_id = 0;
};

}  // namespace qm
