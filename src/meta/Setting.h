#pragma once

#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"

namespace qm {
class Setting_ui;
}

// The settings window: one panel of the interface, a static module that lives for the whole
// process. It opens over the lobby and over a running battle (which then runs at the slow
// speed preset) and holds the sound, screen and battle-screen switches, the language list,
// the account block, the support row with the coupon button, the version and service-id
// rows and one button that gives up the battle or quits. It is set up on its first use (the
// panel and its content found, its buttons wired, the drawing component attached, the
// battle camera fitted to the safe area); the start of play prepares and hides it, the
// splash fits the canvas to the screen through it.
namespace qm::Setting {

// The panel "window/dialog_setting" under the interface root; null when the layout lacks it.
engine::GameObject* tr();
// The panel's scrolled content "layout/scrollview/viewport/content".
engine::GameObject* trContent();
// The drawing component on the panel.
Setting_ui* ui();

// In-game start step, once, after the player data is loaded: the screen sleep time-out from
// the never-sleep switch (never while it is on, the system's setting while off), the drawing
// component's parts, the panel hidden, the current language marked, and the label "server"
// of the interface root shown exactly on builds whose flag isLive is off; then the screen
// record loaded, the stored window mode and sync applied to the display, and the keyboard-
// shortcut section hidden. At once.
void Pre();
// Opens the window (during a battle the game slows to the slow preset) and redraws it; the
// account block redraws once more when its join date has been read.
void Show();
// Closes the window: empties the console's unlock entry, hides the panel and, during a
// battle, restores the speed preset chosen last. At once.
void Hide();
// True while the panel's own object is active.
bool isShow();
// Splash step: sets the width-or-height match of the canvas scaler of "canvas" to Match of
// the screen's size; applies from the next canvas update.
void SetUI_resolution();
// The canvas match for a screen of that size in pixels: min(1, r × (−1/3) + 1.7) with r the
// height divided by the width, in single precision; no lower bound.
float Match(int width, int height);

// Both close buttons: click, speed restored during a battle, unlock entry emptied, Hide.
void Press_close();
// During a battle hands over to the battle's give-up (which asks itself); otherwise asks
// whether to quit, and the confirmation runs Process_quit.
void Press_quit();
// Quits the application; the device settings are written on the way out.
void Process_quit();

// The switches: each flips its stored flag, redraws its image and saves the device record.
void Press_bgm();      // music: starts the selected music when turned on, stops it when off
void Press_sfx();      // effects: the click is asked for before the flip
void Press_sleep();    // never sleep: sets the screen time-out at once; saved even in test mode
void Press_adStamp();  // the ad-stamp card after a reward button
void Press_focus();    // home button of the battle screen, shown or hidden at once in a battle
void Press_grid();     // grid button of the battle screen, likewise
void Press_minimap();  // minimap of the battle screen, likewise
void Press_progressBar();
void Press_damageNum();

// The screen section of the desktop: vertical sync (switch saved), a window of the chosen
// resolution preset, and full screen. Each plays the click, changes the display at once and
// redraws the section.
void Press_vSync();
void Press_windowed();
void Press_fullScreen();

// The support row: a support mail, the backend's help desk, the coupon entry.
void Press_sendEmail();
void Press_support();
void Press_coupon();
// The coupon entry's callback: grants the redeemed rewards without waiting for the grant.
void Get_couponReward(std::vector<Dict> rewards);

// Unbound handlers a layout may offer: the public notice page, the hide at play start and a
// restart of the running game.
void Press_information();
void OnPlay();
void Reset_ingame();

}  // namespace qm::Setting
