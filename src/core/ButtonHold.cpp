/*
 * Repeats an action while a pointer is held, using a countdown that Update runs down.
 */
#include "core/ButtonHold.h"

#include "engine/Time.h"

namespace qm {

void ButtonHold::Act() {
    ++count;
}

void ButtonHold::OnPointerDown(engine::ui::PointerEventData&) {
    isHold = true;
    count = 0;
    Act();
    timer = kFirstDelay;
}

void ButtonHold::OnPointerUp(engine::ui::PointerEventData&) {
    isHold = false;
}

void ButtonHold::Update() {
    if (!isHold) return;
    timer -= static_cast<float>(engine::Time::unscaledDeltaTime());
    // A long frame catches up: 0.01 s left and a 0.16 s frame give three actions and leave 0.06 s.
    while (timer <= 0) {
        Act();
        timer += kRepeat;
    }
}

}  // namespace qm
