#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}

// The special tab of the stage map: five pages, the infinite mode and four challenge maps.
// Each page shows its lock (account level or cleared-stage progress), a running challenge
// cool-down with a button that ends it for gems, its description, the record or first-clear
// mission and the page dots. A challenge plays one stage of the tiny or general map, drawn
// among the cleared ones and kept in the key-value store until the challenge is cleared. A
// static module that draws into the stage map's window (Lobby_map) and shares its panels.
namespace qm::Lobby_map_special {

// Page index to map type.
inline const std::vector<std::string> map_types = {"infinite", "challenge_chip", "challenge_part",
                                                   "challenge_tower", "challenge_artifact"};
// The selected page; kept while the map is hidden and across tab changes.
inline int selected_map_id = 0;
inline const engine::StartValues startValues{selected_map_id};

// What a challenge page is made of.
struct Challenge {
    std::string_view type;       // the map type, also its cool-down stamp
    std::string_view sourceMap;  // "tiny" or "general": where its stage is played
    std::string_view stageKey;   // the key-value store key of its drawn stage
    int unlockCleared;           // cleared stages of the source map that open it
    int titleId;                 // page title text
    int descId;                  // what a clear earns, put into the description
    int refreshPrice;            // gems that end a running cool-down
};
// The challenge of that map type; null for the infinite page and any other type.
const Challenge* challenge(std::string_view mapType);
// Whether the challenge's source map has the cleared stages that open it.
bool IsUnlocked(const Challenge& c);

// The page "special" of the stage map, and the map window.
engine::GameObject* trLayout_special();
engine::GameObject* tr();
engine::ui::Text* t_desc();

// The drawn stage of the selected challenge page, 0 on the infinite page. A stored stage is
// used only while it is a stage of the source map; otherwise one is drawn among the cleared
// stages (0 up to the cleared stage id, exclusive) and stored.
int selected_stage_id();
// The drawn stage of a challenge map type (the same rule); 0 for any other type.
int StageOf(std::string_view mapType);

// Page back or forward by one, then the page's type becomes the map type and the page, its
// description and the leaderboard button are redrawn; the stage map redraws the rest.
void Set_stagePrevious();
void Set_stageNext();

// Redraws of the special page, each at once.
void SetUI_btnPage();
void SetUI_btnRank();
void SetUI_page();
void SetUI_desc();
void SetUI_thumb();
void SetUI_record();
void SetUI_reward();
// Clears the enemy icons of the special page.
void SetUI_enemy();
// Stops and removes the cool-down timer of the special page's lock, when it has one.
void Remove_lockTimer();

// The refresh button of a cooling challenge: pays its price in gems and ends the cool-down.
// A press while a refresh of that challenge pays is ignored.
engine::Task<void> Press_unlock();

}  // namespace qm::Lobby_map_special
