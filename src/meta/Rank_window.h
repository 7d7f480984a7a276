#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Task.h"

// The leaderboard window "window/rank": one of the four boards of the leaderboard caches at a
// time, with its title, the top twenty rows (rank, nickname, score and a bar measured against
// the leader), the player's own row, and a caption counting down to the next automatic
// refresh, which the ticker Rank_leftTime on the service host keeps while the window is open.
// Part of the static module Rank, whose caches and refreshes live in accounts/Rank.h. Its
// panel is found and hidden on first use; both close buttons run Hide. Main thread only.
namespace qm::Rank {

// The panel and the objects the window writes to (null without the panel).
engine::GameObject* tr();
engine::GameObject* trContent_general();

// Opens the window on a board ("map_general", "map_infinite", "map_tiny", "map_boss"): the
// panel and title at once, then both caches loaded, refreshed when needed and drawn, and the
// ticker started when none runs. Callers need not wait for it.
engine::Task<void> Show(std::string board);
// Removes the ticker (at the end of the frame) and hides the panel at once; no sound.
void Hide();
// Refreshes the caches when the board is missing or the three-hour cool-down is over, then
// draws the own row and the list. Ends when the refresh has answered.
engine::Task<void> SetUI();
// Draws rows "1" to "20" from the cached top list of the board on show (nothing when the
// cache lacks the board; no row at all without a leader).
void SetUI_list();
// Draws row `rank` of `board`: rank colours for 1 to 3, the score, the nickname and the bar.
void Set_item(const std::string& board, int rank);
// Draws the own row: the no-progress note when the player has nothing on the board,
// otherwise the own rank (SetUI_myRank_label).
void SetUI_myRank();
// Draws the own rank and score from the own-record cache; a record without a rank starts a
// background refresh and leaves the row as it was.
void SetUI_myRank_label();
// Writes the refresh caption (text 4511, a line break, `leftTime`) while the panel is active.
void SetUI_leftTime(const std::string& leftTime);
// The panel is active.
bool isShow();

}  // namespace qm::Rank
