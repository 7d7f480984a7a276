#pragma once

#include <map>
#include <string>

#include "engine/Statics.h"

// The fatal system dialog: a message from the packaged system-message table, in the
// device's language (English for a language the table lacks), whose only button closes the
// application — after opening the notice page for maintenance and the store page for an
// update. Bound to its panel "dialog/dialog_system" under the interface root on first use.
namespace qm::Dialog_system {

inline int selected_id = -1;
inline std::string type;
inline const engine::StartValues startValues{selected_id, type};

// Maintenance (entry 0), version update (1), internet required (2), save error (172), saved
// data on this device that cannot be opened (173).
void Show_breaktime();
void Show_versionUpdate();
void Show_needInternet();
void Show_saveError();
void Show_dataUnreadable();
// The error message (entry 3) with "\nERROR CODE : " and the code; no code line when empty.
void Show_error(std::string code);
void Show_noZavod();
// Shows an entry; throws std::out_of_range for an id the table lacks (nothing is shown).
void SetUI_labels(int entryId, const std::string& code);
void Press_ok();

// The table's text of an entry in a table language ("english", "korean", …), or "".
std::string TextOf(int entryId, const std::string& tableLanguage);
// The table language of the device ("english" for any language the table lacks).
std::string DeviceTableLanguage();

}  // namespace qm::Dialog_system
