#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The small text-entry dialog "window/dialog_input" under the interface root, which the game
// opens in one mode, "coupon_code": the player types a coupon code, the dialog checks its
// length, redeems it at the backend and hands the rewards to its caller. One redemption at a
// time: while one runs, submit and close do nothing. A static module set up on its first
// use; lives for the process. Main thread only.
namespace qm::Dialog_input {

// The mode the dialog was opened in.
inline std::string type;
// Receives the rewards of a redeemed coupon; empty while the dialog is closed.
inline std::function<void(std::vector<Dict>)> callback_coupon;
// True while a code is being redeemed.
inline bool isCommiting = false;
// True while the dialog is open.
inline bool isShow = false;
inline const engine::StartValues startValues{type, callback_coupon, isCommiting, isShow};

// The window; null when the layout lacks it.
engine::GameObject* tr();

// Stores the callback and opens the dialog in the coupon mode.
void Show_coupon(std::function<void(std::vector<Dict>)> callback);
// Opens the dialog over every other window with an empty field of at most 15 characters and
// the texts of the mode. At once.
void Show(const std::string& mode);
// The texts of the mode: title, description, empty field and its placeholder.
void SetUI();
// Redeems the visible text of the input box (Commit), not awaited.
void Press_submit();
// Redeems a code: an empty code or one outside 5 to 10 UTF-16 units is refused with a toast
// and sends nothing; otherwise the backend redeems it behind the dialog's own waiting mark.
// A coupon with rewards reaches the callback and closes the dialog; a refused, failed or
// empty one shows the refusal toast and leaves the dialog open with the code in place.
engine::Task<void> Commit(std::string code);
// Both close buttons: Hide, unless a redemption runs.
void Press_close();
// Closes the dialog, drops the callback, clears the redemption flag and takes down both the
// dialog's waiting mark and the global waiting overlay. At once.
void Hide();

}  // namespace qm::Dialog_input
