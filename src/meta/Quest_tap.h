#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"

// The quest window's four tabs (daily, weekly, repeat, special) under its tab bar, and which
// one is current. Drawing a tab sets the highlights, labels, the description, the time-left
// label and the mission bar. The current tab outlives the window's closing for the whole run.
namespace qm::Quest_tap {

// Tab name -> tab button ("daily" -> "btn_daily", ...); each has the children "color"
// (highlight) and "t" (label). Filled on first use.
inline std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> trTaps;
// The current tab; "daily" at start.
inline std::string focusedTap = "daily";
inline const engine::StartValues startValues{trTaps, focusedTap};

// Registers the four tab buttons and binds them to Press_tap, once (later calls do nothing).
void Init();
// A tab button's press: nothing for the current tab; otherwise it becomes current, the tabs
// are drawn and the rows rebuilt.
void Press_tap(std::string_view name);
// Draws the tabs for the current one: highlights, labels (texts 222, 223, 224, 7092), the
// description "layout/t_desc" (399, 398, 400, 401), the time-left label and the mission bar.
void SetUI();
// The time-left label "layout/top/t_leftTime": a daily or weekly countdown component on the
// panel for those tabs (an existing one reused), the label emptied on the others; the
// countdown of a tab that is not current is removed (at the end of the frame).
void SetUI_leftTimer();

}  // namespace qm::Quest_tap
