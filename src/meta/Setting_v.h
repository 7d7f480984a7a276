#pragma once

#include <map>
#include <string>

#include <tsl/ordered_map.h>

#include "engine/Statics.h"

// The screen record of the desktop settings: the largest screen seen ("setting_maxWidth",
// "setting_maxHeight", written once when first missing) and the chosen resolution preset
// ("resType" in "setting_strings"), from which a windowed screen takes its size. Loaded by
// the settings window's start step; static, main thread only.
namespace qm::Setting_v {

inline float maxWidth = 0;
inline float maxHeight = 0;
inline tsl::ordered_map<std::string, std::string> strings;  // "resType"
inline std::map<std::string, bool> bools;                   // "isDemoClear"
inline const engine::StartValues startValues{maxWidth, maxHeight, strings, bools};

// The chosen preset, strings["resType"] ("" before the record is loaded).
std::string resType();
// Reads the record: the two sizes (the current screen's, stored, when missing), the strings
// (a new map with the preset of Make_resolution, not stored, when missing; a read map without
// "resType" gets it too), and a read preset that is not the current screen width becomes
// maxWidth as a whole number. A stored value that cannot be read counts as missing.
void OnLoad();
// The preset for the current screen width: maxWidth (whole) from 3840 up, then "2560",
// "1920", "1280", or "1024" below 1280.
std::string Make_resolution();
// Stores the strings under "setting_strings".
void OnSave();
// Deletes "setting_strings" and loads the record anew.
void OnReset_system();
// Loads the record and has states::OnReset_system run OnReset_system too (once per process).
void Pre();

}  // namespace qm::Setting_v
