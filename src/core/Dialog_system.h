#pragma once

#include <string>

// The fatal system dialogs: a message from the packaged system-message table whose only
// button closes the application. Modules that hit a fault the game cannot go on from call
// these; what the player sees is the dialog's business.
namespace qm::Dialog_system {

// Shows the error message with "\nERROR CODE : " and the code (no code line when empty).
void Show_error(std::string code);
// Shows the internet-required message.
void Show_needInternet();

}  // namespace qm::Dialog_system
