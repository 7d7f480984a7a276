#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The account-deletion window "dialog/dialog_withdrawal" under the interface root: a
// six-character code and a fifteen-key keyboard holding the code's characters among nine
// others. Once the code is typed, the deletion moves the nickname aside to a free "_legacy"
// name, deletes the provider account (Google or Apple; guests skip it), withdraws the
// backend account, forgets everything of it on the device (userData::Forget_account: nothing
// is written back before the game closes) and tells the player, whose OK quits.
// A refusal puts the old nickname back when it is still free and shows the service id. The
// waiting overlay is up from the withdrawal button to either end. A static class: its panel
// is bound and its buttons are wired once, on first use. Main thread only.
namespace qm::Dialog_withdrawal {

// The 36 characters a key may show: "1".."9", "0", "A".."Z".
inline std::vector<std::string> keyboard_keys_total;
// The current code, in order, and the characters typed so far (at most six).
inline std::vector<std::string> target_keys;
inline std::vector<std::string> input_keys;
// The last deletion's candidate for the moved-aside nickname and the nickname before it.
inline std::string nickname_new;
inline std::string nickname_origin;
inline const engine::StartValues startValues{keyboard_keys_total, target_keys, input_keys, nickname_new,
                                             nickname_origin};

// At most this many taken candidates (or failed checks) in the free-name search; then the
// deletion fails before any rename.
inline constexpr int kMaxTakenCandidates = 20;

// The panel, bound (and wired) on first use; null without the scene layout.
engine::GameObject* tr();

// Opens the window with a new code and nothing typed, keyboard shown.
void Show();
// Hides the panel, at once.
void Hide();
void Press_close();     // both close buttons: Hide
void Press_keyboard();  // shows the keyboard
// Types the character the key object `key` shows; nothing once six are typed.
void Press_key(const std::string& key);
// Removes the last typed character, when there is one.
void Press_key_del();
// Tests the code (a toast when it is short or wrong); a match only hides the keyboard.
void Press_key_submit();
// Tests the code; a match hides the keyboard and starts the deletion (not awaited).
void Press_withdrawal();
// Shows the typed characters, "_" for each one not typed yet.
void SetUI_inputField();
// Draws a new code (six distinct characters) and labels the fifteen keys with it and nine
// decoys, all distinct, in random order (the game's random source).
void Make_targetKeys();

// The next free-name candidate after `nickname`: "_0" appended to a name of fewer than three
// "_" parts, else the last part replaced by its integer value (0 when it is none) plus one.
std::string Next_candidate(const std::string& nickname);

// The deletion: the overlay, the free-name search (0.5 s of real time between checks), the
// rename, then the provider step by the login type.
engine::Task<void> Process_withdrawal();
// The backend withdrawal and, when it is taken, the overlay down, the account's device data
// forgotten, the closing notice (OK quits) and the window hidden;
// otherwise the failure path. An asynchronous step nobody awaits.
engine::Task<void> Process_withdrawal_zavod();
// The failure path: the old nickname back when a rename happened and it is still free, the
// error notice with the service id, the overlay down. The window stays open, typing kept.
engine::Task<void> Process_withdrawal_fail();

}  // namespace qm::Dialog_withdrawal
