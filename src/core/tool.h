#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}

// The game's utility library: the debug log with its ring of recent lines, number and
// instant texts in the invariant culture, the data-sheet cell readers, duration texts,
// grade conversions and colour tags. Never instantiated; its one piece of state is the ring.
namespace qm::tool {

// --- debug log ---
inline constexpr size_t kRingSize = 20;
// The last 20 lines, oldest first, markers kept.
const std::deque<std::string>& messages();
// The debug panel's text: "\n" before each ring line, oldest first.
std::string PanelText();
// Adds the line to the ring, refreshes the debug panel while the console's log switch is on
// and, with the isLog build flag, prints it coloured by its first character.
void tshow(std::string_view text);
// The same, printed at error level.
void show_error(std::string_view text);
// Writes the panel text into the on-screen debug log panel (when the scene has it).
void ShowDebugPanel(const std::string& panelText);
// The printed form of a line: the marker chooses a colour tag and is removed everywhere.
std::string ColouredLine(std::string_view text);

// --- parsing (invariant culture; never throws) ---
// Optional white space, optional sign, decimal digits; 0 otherwise (also outside 32 bits).
int ToInt(std::string_view text);
// Optional white space and sign, digits with an optional "." fraction and exponent; 0 otherwise.
float ToFloat(std::string_view text);
bool isNull(std::string_view text);
// Sheet cells: -1 for an empty cell, "%" marks a rate (times 0.01), any text is a true flag.
int getSheetValueToInt(std::string_view cell);
float getSheetValueToFloat(std::string_view cell);
bool getSheetValueToBool(std::string_view cell);
std::string getStringValue(std::string_view cell);
// A record value as a decimal: an integer converted, a decimal unchanged, anything else 0.
float getFloatFromObject(const Value& value);

// --- number texts ---
std::string StrN(int64_t value);
std::string StrF0(double value);
std::string StrF1(double value);  // one decimal, ".0" dropped
std::string StrF2(double value);
std::string StrF3(double value);
std::string StrF4(double value);
std::string StrF5(double value);
std::string TrimFloatToStr(double value);  // floored to one decimal, then StrF1
std::string ToStrK(int64_t value);         // 999, 1K, 1M
std::string Trim_strFloatZero(std::string text);
std::string RemoveSpace(std::string_view text);

// --- instants and durations ---
std::string DateTimeToStrTime(DateTime t);
std::string DateTimeToStr(DateTime t);
// The instant of an exact "yyyyMMddHHmmss" text; throws std::invalid_argument otherwise.
DateTime StrTimeToDateTime(std::string_view text);
// Asynchronous readings against the trusted clock (states::time); a failure of the clock
// (none made yet) reaches the awaiting caller as an exception.
engine::Task<int64_t> PassedHours(DateTime past);
engine::Task<int64_t> PassedSeconds(DateTime past);
engine::Task<int64_t> PassedMilliSeconds(DateTime past);
// Whole seconds from now to start + coolSec (coolSec first cut to whole seconds); negative
// once that instant has passed.
engine::Task<int64_t> LeftSec(DateTime start, float coolSec);
// Whole periods of coolSec seconds elapsed since start.
engine::Task<int64_t> PassedTimes(DateTime start, float coolSec);
// The instant of an exact "yyyyMMddHHmmss" text, or the trusted now for anything else.
engine::Task<DateTime> StrToDateTime(std::string text);
// True when the device reports a network; otherwise opens the internet-required dialog.
bool is_online();
// "MIN" reads minutes, any other type seconds.
std::string TimeString(double number, std::string_view type);

// --- lists ---
std::vector<std::string> ToStringList(const std::vector<int>& values);
// A new list in random order (Fisher-Yates with a fresh generator).
std::vector<int> Shuffle(const std::vector<int>& values);

// --- grades and colours ---
std::string getGradeKey(int gradeId);
int grade_id(std::string_view key);  // the key exactly as listed ("epic"); 0 for any other text
int GradeNameTextId(int gradeId);    // the language-table id of a grade's name; -1 outside 0..6
engine::Color GetGradeColor(int gradeId);
std::string SetColor_byGrade(int gradeId, std::string_view text);
std::string Vector4ToHex(engine::Color c);
std::string Set_red(std::string_view text);
std::string Set_yellow(std::string_view text);
std::string Set_green(std::string_view text);
std::string Set_white(std::string_view text);
std::string Set_red_light(std::string_view text);
std::string Set_gray(std::string_view text);
// The language-table id of a stat key's label; -1 when the key has none (shown in upper case).
int UpgradeKeyTextId(std::string_view statKey);
std::string ToUpper(std::string_view text);
// Same offset on both axes, negated with probability one half; z is 0.
engine::Vec3 JitterPos(engine::Vec3 position, float strength);
// The grade's name in the interface language; "" outside 0..6.
std::string GetGradeName(int gradeId);
// The localized label of a stat key, or the key in upper case.
std::string getDisplayString_upgrade_key(std::string_view statKey);

// --- panels ---
// Shows or hides a panel by moving it: shown at the origin with both rect offsets 0 and
// active; hidden 200 screen widths to the left and inactive. At once.
void ShowLayout(engine::GameObject& panel);
void HideLayout(engine::GameObject& panel);
void Show_window(engine::GameObject& panel);
void Hide_window(engine::GameObject& panel);
// Opens a window: listed in states::openedWindows, shown, its "show" state played.
void ShowWindow(const std::string& name, engine::GameObject& panel);
// Closes a window: its "hide" state played, hidden 0.2 s of game time later.
void HideWindow(const std::string& name, engine::GameObject& panel);
void InitObjInParent(engine::GameObject& obj, engine::GameObject& parent);
// Sets a label's text and, unless it carries a fontFixer, the language font.
void SetLabel(engine::ui::Text& label, std::string text);

// --- positions through the battle camera ---
engine::Vec2 Pos_worldToScreen(engine::Vec3 world);
engine::Vec3 Pos_screenToWorld(engine::Vec3 screen);
engine::Vec2 Pos_screenToViewport(engine::Vec3 screen);
engine::Vec2 Pos_viewportToWorld(engine::Vec3 viewport);
// Whether a collider of an object named "…block…" lies on the way, or at the point.
inline engine::Vec2 blockedWayStartPos;
inline const engine::StartValues startValues{blockedWayStartPos};
bool isBlockedWay(engine::Vec2 start, engine::Vec2 end);
bool isInBlock(engine::Vec2 point);

}  // namespace qm::tool

// Progress and percentage texts.
namespace qm::strs {
std::string makeStrsProgress(int progress, int progressMax);
std::string toPercent(float rate);
}  // namespace qm::strs

namespace qm::tool_string {
std::string Trim_strFloatZero(std::string text);
}

// Named colours of the interface.
namespace qm::tool_color {
// The colour of a use ("toast_positive", "rank_1", an item category…); all zero otherwise.
engine::Color get(std::string_view use);
engine::Color CardColors(std::string_view category);
// The colour of a name of the table ("blue", "emerald"…); all zero otherwise.
engine::Color named(std::string_view name);
}  // namespace qm::tool_color
