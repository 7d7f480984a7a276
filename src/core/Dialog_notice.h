#pragma once

#include <functional>
#include <string>

#include "engine/Statics.h"

// The notice dialog for information and confirmations, on the panel "dialog_notice" under
// the interface root: a title, a description (over 300 UTF-16 units it goes to a scroll
// view), an OK button and, for confirmations, a cancel button. A confirmation's OK action
// waits until the dialog is next closed. Bound and wired on first use.
namespace qm::Dialog_notice {

// The OK action of the confirmation on screen, or none.
inline std::function<void()> onPress_ok;
inline const engine::StartValues startValues{onPress_ok};

// Information: title and description, aligned "left", "center" or "right" (anything else
// keeps the current alignment); the OK button only when `isBtn`. The pending OK action stays.
void Show(const std::string& title, const std::string& desc, const std::string& alignment, bool isBtn);
// A confirmation with OK and cancel; a non-empty label replaces the button's text, an empty
// one keeps what the button says now (also a label an earlier call set).
void Show_back(const std::string& title, const std::string& desc, std::function<void()> action,
               const std::string& okLabel = "", const std::string& cancelLabel = "");
// A confirmation with the OK button only and the labels as they are.
void Show_back_single(const std::string& title, const std::string& desc, std::function<void()> action);
void Show_back_recoverAccount(const std::string& title, const std::string& desc,
                              std::function<void()> action);
void Show_quit();
// Runs the pending OK action (when there is one), then closes the dialog.
void Press_ok();
void Press_cancel();
// Closes the dialog and drops the pending action; inside a battle whose waves run, with the
// settings window closed, it also restores the game speed.
void Hide();

// The length of a text in UTF-16 code units, which decides between plain text and scroll view.
size_t Utf16Length(const std::string& utf8);

}  // namespace qm::Dialog_notice
