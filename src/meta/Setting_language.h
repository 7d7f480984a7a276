#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The language block of the settings window: one button per language code, named "btn_"
// and the code, each with a child "selector" that marks the current language. A choice asks
// for confirmation, then stores the language and restarts the game to the title. Set up on
// its first use; lives for the process.
namespace qm::Setting_language {

// One language of the interface and the culture whose short date the account block writes.
struct Language {
    const char* code;
    const char* culture;
};
// The thirteen languages in the order their buttons are wired.
const std::vector<Language>& Languages();
// The culture of a language code; "en-US" for a code outside the table.
std::string Culture(std::string_view code);

// The code chosen and waiting for confirmation; "" after the set-up.
inline std::string toLanguage;
inline const engine::StartValues startValues{toLanguage};

// The block, content "language" of the settings window (null when the layout lacks it).
engine::GameObject* trLanguage();
// Redraw: outside a battle the block shows its header and the offered languages with the
// current one marked; during a battle the block is hidden. At once.
void SetUI();
// Every direct child whose name contains "btn" is active exactly when its code ("btn_"
// removed) is offered (configs::languages_supported) or is "en".
void Set_languageBtns();
// For every offered language, "btn_" + code + "/selector" is active exactly when the code is
// the interface language (userData.language). At once.
void Set_languageSelectors();
// The player's choice: remembered in toLanguage and confirmed in the notice dialog, whose OK
// runs ChangeLanguage (also for the language in use).
void Press_language(const std::string& code);
// The confirmed change: stores toLanguage as the interface language, writes the device
// record (also in test mode) and restarts to the title.
void ChangeLanguage();
// The console's immediate change: click, language set, window redrawn, marks moved; saves
// nothing and restarts nothing.
void Set_language(const std::string& code);

}  // namespace qm::Setting_language
