#include "engine/device/ScreenSleep.h"

#include <SDL.h>

#include "engine/Statics.h"

namespace engine::ScreenSleep {
namespace {

int timeout_ = kSystemSetting;
const StartValues startValues{timeout_};

}  // namespace

void SetTimeout(int timeout) {
    timeout_ = timeout;
    // Only a running video subsystem has a screen saver to hold off.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (timeout == kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int Timeout() {
    return timeout_;
}

}  // namespace engine::ScreenSleep
