#pragma once

#include <string>

// The community links of the settings module: a link key names one of the game's page
// addresses, which the URL opener opens. Only the community page is used today (the demo
// dialog's community button); the other handlers are there for a layout that offers them.
namespace qm::Setting_contact {

// The address of a link key: "discord", "email", "google", "information", "privacy"; an
// empty address for any other key.
std::string Address(const std::string& key);
// Click, then the URL opener with the key's address (an empty one is handed over as it is).
void OpenUrl(const std::string& key);

void Press_discord();
void Press_email();
void Press_faq();  // "faq_kr" for the Korean interface, "faq" otherwise
void Press_nortion();
void Press_linktree();
void Press_instagram();
void Press_kofi();
void Press_twitter();
void Press_steam();
void Press_reddit();
void Press_patreon();
// Click and quit the application.
void Press_quit();
// Click and close the settings window.
void Press_close();

}  // namespace qm::Setting_contact
