#pragma once

#include <string>

#include <tsl/ordered_map.h>

// The screen section of the settings window on the desktop (content "screen"): the full-screen
// and windowed buttons, the vertical-sync switch and the window size of the chosen resolution
// preset. The window mode and the sync go to the platform's display. Static, main thread only.
namespace qm::Setting_screen {

struct Resolution {
    int width = 0;
    int height = 0;
};

// The presets by name: "3840" 3840 × 2560, "2560" 2560 × 1440, "1920" 1920 × 1080, "1280"
// 1280 × 720, "1024" 1024 × 576.
const tsl::ordered_map<std::string, Resolution>& res();
// The window size for a preset name: the named preset; for a name that is no preset (the
// record may hold a bare screen width), the widest preset not wider than that number, and
// the narrowest preset when none is.
Resolution Preset(const std::string& resType);

// In-game start step, after the screen record is loaded: the section drawn. The start leaves
// the window as the player opened it (a new device record says full screen, which a desktop
// player launching a window did not ask for); the mode and sync change only by their buttons.
void Pre();
// The section drawn from the stored switches: the sync label (text 195) and switch, the mode
// buttons' colours, and the window-size row (shown while windowed).
void SetUI();
// The button of the current mode in orange (1, 0.667, 0, 1), the other in grey.
void SetUI_btns();
// The sync switch "screen/vsync/btn_sync/btn_switch": "_ui/btn_switch_on" or "_off".
void SetUI_vSync();
// Hides the window-size row "screen/resolution".
void Hide_resolution();

// The stored switches "is_full_screen" and "is_vsync"; a device record without one reads as a
// new record would ("t" and "f"), so an older record does not stop the start.
bool isFullScreen();
bool isVsync();

// The display to the stored switches: full screen, or a window of the chosen preset's size;
// sync count 1 or 0.
void Apply_windowMode();
void Apply_vSync();

}  // namespace qm::Setting_screen
