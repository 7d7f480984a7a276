/*
 * Wires and draws the language buttons and carries a choice through to the restart. trLanguage
 * looks up the block and binds its buttons, so the drawing functions start with it. A press goes
 * from Press_language through the notice dialog to ChangeLanguage, with toLanguage holding the
 * code in between. Set_language is the short path without dialog, save or restart.
 */
#include "meta/Setting_language.h"

#include <algorithm>

#include "core/Dialog_notice.h"
#include "core/configs.h"
#include "core/states.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "meta/Hooks.h"
#include "meta/Setting.h"
#include "meta/Setting_parts.h"
#include "meta/Setting_ui.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "sheets/json.h"

namespace qm::Setting_language {
namespace {

engine::Ref<engine::GameObject> block;
const engine::StartValues startValues{block};

// The list is held in a local so that both iterators passed to find belong to the same vector.
bool Offered(const std::string& code) {
    const std::vector<std::string> offered = configs::languages_supported();
    return code == "en" || std::find(offered.begin(), offered.end(), code) != offered.end();
}

}  // namespace

const std::vector<Language>& Languages() {
    static const std::vector<Language> table = {
        {"en", "en-US"}, {"es", "es-ES"}, {"fr", "fr-FR"}, {"de", "de-DE"}, {"ru", "ru-RU"},
        {"pt", "pt-BR"}, {"th", "th-TH"}, {"vn", "vi-VN"}, {"id", "id-ID"}, {"kr", "ko-KR"},
        {"cn", "zh-CN"}, {"tw", "zh-TW"}, {"jp", "ja-JP"},
    };
    return table;
}

// Compares by content, not by pointer: "vn" gives "vi-VN".
std::string Culture(std::string_view code) {
    for (const Language& l : Languages())
        if (code == l.code) return l.culture;
    return "en-US";
}

engine::GameObject* trLanguage() {
    // While the ref is empty, each call repeats the lookup. The listeners are bound only in the
    // call that finds the block, so redraws do not bind them again.
    if (!block) {
        toLanguage.clear();
        engine::GameObject* content = Setting::trContent();
        if (content) block = engine::Get(*content, "language");
        if (block)
            for (const Language& l : Languages()) {
                const std::string code = l.code;
                // The code is captured by value, because the loop's string is gone by the time the
                // button is pressed.
                Setting_parts::Bind(block.Get(), "btn_" + code, [code] { Press_language(code); });
            }
    }
    return block.Get();
}

void SetUI() {
    engine::GameObject* languages = trLanguage();
    if (!languages) return;
    languages->SetActive(!states::isIngamePlay);
    if (states::isIngamePlay) return;
    Setting_parts::SetText(languages, "tap/t", json::strUI(13));
    Set_languageBtns();
    Set_languageSelectors();
}

void Set_languageBtns() {
    engine::GameObject* languages = trLanguage();
    if (!languages) return;
    for (engine::GameObject* child : languages->Children()) {
        const std::string& name = child->name();
        if (name.find("btn") == std::string::npos) continue;
        // "btn_fr" becomes "fr". A name with "btn" but no "btn_" stays whole and is looked up as
        // it is.
        std::string code = name;
        for (size_t at = code.find("btn_"); at != std::string::npos; at = code.find("btn_"))
            code.erase(at, 4);
        child->SetActive(Offered(code));
    }
}

void Set_languageSelectors() {
    engine::GameObject* languages = trLanguage();
    if (!languages) return;
    const std::string current = userData::language();
    for (const std::string& code : configs::languages_supported())
        if (engine::GameObject* selector = engine::Get(*languages, "btn_" + code + "/selector"))
            selector->SetActive(code == current);
}

void Press_language(const std::string& code) {
    // The dialog's callback takes no argument, so the code waits here; another press before the
    // confirmation replaces it.
    toLanguage = code;
    Dialog_notice::Show_back(json::strUI(4036), json::strUI(4035), ChangeLanguage);
}

void ChangeLanguage() {
    // The language has to be set before the save starts, or the record would be written with the
    // old one.
    userData::language(toLanguage);
    userData_sys::Save().Detach();
    engine::LogInfo("Setting: the language is now \"" + toLanguage + "\"; the game returns to the title");
    meta_hooks::restartTitle();
}

void Set_language(const std::string& code) {
    Sound::Playsfx("click");
    userData::language(code);
    // The window may not exist; the language is changed all the same.
    if (Setting_ui* u = Setting::ui()) u->Refresh();
    Set_languageSelectors();
}

}  // namespace qm::Setting_language
