#pragma once

#include <string>

// The older message box of the game. Its panel was never bound, so the only entry left with
// an effect is the consent dialog's refusal, which shows nothing: it writes a debug line and
// marks the message box as open in states::openedWindows. Static, main thread only.
namespace qm::Dialog {

// "disagreeGdpr" writes the debug line "GDPR disagree"; every type then adds "dialog_noty" to
// the open windows unless it is there already. Nothing is shown.
void Show(const std::string& type);

}  // namespace qm::Dialog
