#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The notices: short announcements that come with the notice sheet. The newest pops up once
// per device at the start of play; the notice window lists them all, newest first, and lets
// the player remove single ones for good. Two lists of notice ids live in the key-value store:
// the ones already shown as the start-up popup and the ones the player removed from the
// window. The window also carries the survey: a button that opens the survey page and, the
// first time, pays 5000 gems once the player has cleared the general map's fifth stage. A
// static module, set up on its first use.
namespace qm::Notice {

inline constexpr std::string_view KEY_CHECKED_NOTICE_ID = "checked_notice_id";
inline constexpr std::string_view KEY_DELETED_NOTICE_ID = "deleted_notice_id";

// The survey page (a setting).
inline std::string URL_SURVEY = "https://quillmarch.example/survey";
// The survey's one-time reward code.
inline constexpr std::string_view kSurveyReward = "SURVEY";

// Notice ids shown as the start-up popup, and ids removed from the window.
inline std::vector<int> checked_ids;
inline std::vector<int> deleted_ids;

// When set, receives the popups (the start-up notice and the survey's message) instead of
// the screen (tests watch it); otherwise they reach the screen through the shared notice
// popup with the title, the text, the alignment "left" and its OK button.
inline std::function<void(const std::string& title, const std::string& text)> showPopup;
inline const engine::StartValues startValues{URL_SURVEY, checked_ids, deleted_ids, showPopup};

// The window "window/notice" under the interface root, and its list content.
engine::GameObject* tr();
engine::GameObject* trContent();

// Start-up popup of the newest notice: Show_item with the largest id of the sheet.
void Show_lastone();
// Trims the two lists, then, unless the id was shown before, shows the newest notice as a
// popup and records the id as shown (saved at once). Nothing happens without any notice.
void Show_item(int id);
// Opens the notice window (at once): the title, the survey block with its reward line (the
// 5000 gems until the survey is reported), and one row per notice not removed, newest first.
// The rows are rebuilt at every opening.
void Show();
// Closes the notice window (at once).
void Hide();
// The survey button. Before the general map's fifth stage is cleared it only explains that;
// otherwise it opens the survey page and, while the survey is not reported, grants its reward
// (ends when granted and saved). A grant the backend refuses leaves the survey unreported.
engine::Task<void> Press_survey();
// Removes the notice's row for good: the row goes at the end of the frame and the id is stored
// as removed. Nothing happens when the list has no row of that id.
void Remove_item(int id);
// Adds the notice's row at the top of the list: title, text, date in the device's short date
// pattern and the remove button, wired to Remove_item. Nothing happens for an id the sheet
// does not have (the sheet logs it).
void Make_item(int id);

// Reloads both lists from the store, drops every id the sheet no longer has from both and
// saves when something was dropped.
void Trim_data();
// Each list is replaced by its stored form when the store has its key; an unreadable stored
// list is logged and the list in memory kept.
void Load();
// Writes each list under its key when it holds at least one id ("list_int").
void Save();

// A notice's title: for type "update" text 125, " v" and the version with four decimals;
// text 4631 for every other type.
std::string TitleOf(const Dict& notice);
// A notice's text: its "content" with "<b>" and "</b>" turned into the colour #CCC7C2.
std::string TextOf(const Dict& notice);

}  // namespace qm::Notice
