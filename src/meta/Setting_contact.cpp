/*
 * Turns presses on the link buttons into opened pages. A link handler passes a fixed key to Open,
 * which clicks and hands it to OpenUrl, where Address maps the key to a configs constant for the
 * URL opener. Quit and close take a separate path: they click once and call states or Setting
 * directly. Nothing here keeps state, so the handlers can run in any order.
 */
#include "meta/Setting_contact.h"

#include "core/configs.h"
#include "core/states.h"
#include "engine/device/UrlOpener.h"
#include "meta/Setting.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"

namespace qm::Setting_contact {
namespace {

void Click() {
    Sound::Playsfx("click");
}

// Each handler clicks and OpenUrl clicks again, as both sounds are asked for.
void Open(const std::string& key) {
    Click();
    OpenUrl(key);
}

}  // namespace

// Keys are compared exactly, case included; "information" leads to the notice page.
std::string Address(const std::string& key) {
    if (key == "discord") return configs::URL_DISCORD;
    if (key == "email") return configs::URL_EMAIL;
    if (key == "google") return configs::URL_GOOGLE;
    if (key == "information") return configs::URL_NOTICE;
    if (key == "privacy") return configs::URL_PRIVACY;
    return "";
}

void OpenUrl(const std::string& key) {
    Click();
    engine::UrlOpener::Open(Address(key));
}

void Press_discord() {
    Open("discord");
}
void Press_email() {
    Open("email");
}
void Press_faq() {
    Open(userData::language() == "kr" ? "faq_kr" : "faq");
}
void Press_nortion() {
    Open("nortion");
}
void Press_linktree() {
    Open("linktree");
}
void Press_instagram() {
    Open("instagram");
}
void Press_kofi() {
    Open("kofi");
}
void Press_twitter() {
    Open("twitter");
}
void Press_steam() {
    Open("steam");
}
void Press_reddit() {
    Open("reddit");
}
void Press_patreon() {
    Open("patreon");
}

void Press_quit() {
    Click();
    states::Quit();
}

void Press_close() {
    Click();
    Setting::Hide();
}

}  // namespace qm::Setting_contact
