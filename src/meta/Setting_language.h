#pragma once

#include <string>

#include "engine/GameObject.h"

// The language block of the settings window: one button per language code, named "btn_"
// and the code, each with a child "selector" that marks the current language. Set up on its
// first use; lives for the process.
namespace qm::Setting_language {

// The code chosen and waiting for confirmation; "" after the set-up.
inline std::string toLanguage;

// The block, content "language" of the settings window (null when the layout lacks it).
engine::GameObject* trLanguage();
// For every offered language, "btn_" + code + "/selector" is active exactly when the code is
// the interface language (userData.language). At once.
void Set_languageSelectors();

}  // namespace qm::Setting_language
