#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The title screen: the version label, a notice line, the logo in the interface language and
// the start button. It lies over everything from start-up until the player presses start with
// a backend sign-in. A static module; its panel "title" under the interface root is found and
// its button wired on the first Show.
namespace qm::Title {

// True at start, false after Hide, true again after Show.
inline bool isShow = true;
// Set once the panel was found and its start button wired.
inline bool isInitialized = false;
// Set when the title came back for a change of interface language; a start press then
// restarts the lobby. Never cleared.
inline bool isRestart = false;
inline const engine::StartValues startValues{isShow, isInitialized, isRestart};

// The panel "title" under the interface root (null before the first Show found it).
engine::GameObject* tr();

// Sets the panel up on its first use, fills it (SetUI) and shows it at the origin, at once.
void Show();
// Writes the version label and the notice line and picks the logo of the interface language.
void SetUI();
// The start button: with a backend sign-in, fades to black, plays the click and the lobby
// music (or stops the music when it is off) and hides the title; without one it does nothing.
void Press_start();
// Clears isShow and moves the panel off screen, inactive, at once.
void Hide();
// After the player confirmed a new interface language: the scene prepared again, the title
// shown in the new language, the quest rows and shop cards redrawn, play stopped and the 1x
// speed set; from now on every start press restarts the lobby.
void Show_restart();

// The logo sprite of a language code: "ui/logo_" + code for "jp", "tw", "cn" and "kr",
// "ui/logo_en" for every other language.
std::string LogoSprite(std::string_view language);

}  // namespace qm::Title
