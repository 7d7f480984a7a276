/*
 * Keeps a slot id and callback; once armed, Update makes the call each frame until OnDestroy
 * clears the flag.
 */
#include "playerdata/TimeManager_timer.h"

namespace qm {

void TimeManager_timer::Check_enhanceSlot(int slotId, std::function<void(int)> callback) {
    enhance_slot_id = slotId;
    onFeedback = std::move(callback);
    isTimer = true;
}

void TimeManager_timer::Update() {
    if (isTimer && onFeedback) onFeedback(enhance_slot_id);
}

void TimeManager_timer::OnDestroy() {
    isTimer = false;
}

}  // namespace qm
