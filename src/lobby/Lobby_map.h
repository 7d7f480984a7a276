#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/Resource.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}

// The stage map: the lobby window "window/map" through which every battle starts. The player
// picks a tab (general, special, tiny, boss), steps through the stages of that map type (or
// the special pages, Lobby_map_special), sees the stage, its enemies, the first-clear mission,
// the description, the sweep counter and the unit deck, and presses battle or sweep. The
// selection (selected_map_type, selected_stageId) and the price (price_battle) are the
// battle's input. A static module; its set-up runs on the first use: it finds the panels,
// takes the two templates out of their lists, wires every button once, selects the tiny tab
// and hides the window. It runs again when a scene rebuild has replaced the window.
namespace qm::Lobby_map {

// The tabs, in their order on screen.
inline const std::vector<std::string> tap_names = {"general", "special", "tiny", "boss"};
// The selected tab; kept while the map is hidden.
inline std::string selected_tap_name = "tiny";
// The map type in play: the tab name on "general", "tiny" and "boss", the selected special
// page's type on "special". It keeps its value while a battle runs.
inline std::string selected_map_type = "tiny";
inline const engine::StartValues startValues{selected_tap_name, selected_map_type};
// The death-stone cap and the base count of sweep tickets (the counter shows twice it).
inline constexpr int stone_death_max = Resource::kStoneDeathMax;
inline constexpr int sweep_max = Resource::kSweepMax;

// The window and its fixed parts (null when the layout lacks them).
engine::GameObject* tr();
engine::GameObject* trTap_btns(std::string_view tapName);
engine::GameObject* trLayouts(std::string_view tapName);
engine::GameObject* trDeck();
engine::GameObject* trBtn_rank();
engine::GameObject* trPreparing_general();
engine::GameObject* trPreparing_tiny();
engine::GameObject* trPreparing_boss();
engine::ui::Text* t_desc();
// The enemy icon and page dot templates, inactive, outside the lists that get cleared.
engine::GameObject* enemy_icon_template();
engine::GameObject* page_dot_template();

// The stage in play: the player's selected stage on "general", "tiny" and "boss", the
// challenge's drawn stage on a challenge map (drawn and stored on the first read), 0 otherwise.
int selected_stageId();
// Stores the selected stage of "general", "tiny" or "boss" (not saved); ignored for others.
void selected_stageId(int stageId);
// The cleared stage id of "general", "tiny" or "boss" (-1 for none); 0 for any other type.
int last_stageId();
// The number of stages of a map type in the wave sheet (0 when it has none).
int StageCount(std::string_view mapType);
// The window object is active.
bool isShow();

// Opens the window: the selection moves to the first uncleared stage, the window is drawn and
// shown, then the day and week roll-over checks run under the transparent input blocker.
// Started without waiting; it waits only for the roll-over checks.
engine::Task<void> Show();
// Hides the window off screen and empties the developer console's key buffer, at once.
void Hide();
void Press_close();

// Redraws the whole window, at once (the sweep counter's balance arrives a frame later).
void SetUI();
// Redraws the leaderboard, battle, tab and sweep buttons and the sweep counter, at once.
void SetUI_btns();
// Writes the sweep counter "Sweep : n/10" once the ticket balance is read.
engine::Task<void> SetUI_resource();
// Redraws the deck strip: the five slots of the selected unit deck and the deck marks.
void SetUI_deck();
// The parts of SetUI, each at once.
void SetUI_title();
void SetUI_thumb();
void SetUI_stageBtns_general();
void SetUI_record();
void SetUI_desc();
void SetUI_reward();
void SetUI_page();
// Rebuilds the enemy icons of the selected stage or challenge page.
void SetUI_enemy();
// Redraws what a stage or page step changes: step buttons, thumbnail, enemies, reward, record.
void SetUI_stageMap();

// Moves the general, tiny and boss selection to the first uncleared stage; on a challenge map
// it reads (and so draws) the challenge's stage.
void Set_stage_id();

// The button handlers.
void Press_tap(const std::string& tapName);
void Set_stagePrevious();
void Set_stageNext();
void Press_chargeSweep();
// Without a deck id: the deck edit (the base camp); with one: selects that unit deck (not saved).
void Press_deck();
void Press_deck(int deckId);
void Press_deckItem(int slotId);
void Press_rank();

// --- battle and sweep entry ---

// Death stones a cleared battle and one sweep of the current map type cost (0 on the special maps).
int price_battle();
int price_sweep();
// The battle button: starts Process_battle without waiting for it.
void Press_battle();
// Tests the stone balance and the gate of the map type, each refusal a "negative" toast, then
// hands over to the battle.
engine::Task<void> Process_battle();
// The hand-over to the battle of the selected map type and stage.
void Begin_battle();
// The sweep button of a stage page: needs a sweep ticket and the sweep price in death stones.
engine::Task<void> Press_sweep();
// Sets the day's infinite-mode consolation rewards back to the daily limit and stamps the refill.
engine::Task<void> Charge_infiniteFailReward();
// A one-stage sweep that no control calls: pays the sweep price, then shows the result.
engine::Task<void> Process_sweep();

}  // namespace qm::Lobby_map
