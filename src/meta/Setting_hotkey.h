#pragma once

// The keyboard-shortcut section of the settings window (content "hotkey"), which stays hidden:
// its start step hides it and writes its labels in the interface language. Static.
namespace qm::Setting_hotkey {

// Hides "hotkey" and writes "hotkey/tap/t_desc" (text 45), "hotkey/quest/t_desc" (text 18)
// and "hotkey/setting/t_desc" (text 10) with the language font.
void Pre();

}  // namespace qm::Setting_hotkey
