/*
 * FocusToBack runs a non-empty onComplete before it returns, so what a caller chains there runs at
 * once.
 */
#include "core/ScreenScroll.h"

namespace qm {

void ScreenScroll::Init() {}
void ScreenScroll::FocusTo(float, float) {}
void ScreenScroll::FocusToBack(float, float, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

}  // namespace qm
