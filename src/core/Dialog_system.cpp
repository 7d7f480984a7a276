/*
 * Shows fatal messages taken from a JSON table and quits when the button is pressed. The named
 * show functions only choose an entry number; SetUI_labels does the work, getting table and panel
 * through Setup, picking texts with Pick, logging, and leaving the entry in selected_id. Press_ok
 * later reads that number to decide whether a page opens first. The table is parsed on the first
 * call of Setup, while the panel is looked for on each call until one is found, so a message
 * raised without an interface is still logged.
 */
#include "core/Dialog_system.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "engine/format/LiteralJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qm::Dialog_system {
namespace {

// The text columns read from each table row; these names must match the values in
// DeviceTableLanguage, since Pick uses them as keys.
constexpr const char* kLanguages[] = {
    "english",    "korean", "japanese", "chinese_traditional", "chinese_simplified", "french", "spanish",
    "portuguese", "german", "russian",  "indonesian",          "vietnamese",         "thai"};

struct Bound {
    engine::Ref<engine::GameObject> tr;
    engine::Ref<engine::ui::Text> t_title, t_desc, t_ok;
    // Entry number to texts by language; the inner map also holds "btn_id", a number kept as text,
    // beside the language names.
    std::map<int, std::map<std::string, std::string>> strs;
};

// Binds the panel; again after a scene reload has replaced it.
void Bind(Bound& s) {
    if (s.tr) return;
    // Without a scene (the content check, tools) the message only goes to the log.
    engine::GameObject* panel = nullptr;
    if (engine::Runtime::Current())
        if (engine::GameObject* ui = engine::GetActive("canvas/ui_new"))
            panel = engine::Get(*ui, "dialog/dialog_system");
    if (!panel) return;
    s.tr = engine::Ref<engine::GameObject>(panel);
    engine::GameObject* parent = panel->parent();
    if (!parent->activeSelf()) parent->SetActive(true);
    parent->SetLocalPosition({0, 0, 0});
    auto label = [&](const char* path) {
        engine::GameObject* o = engine::Get(*panel, path);
        return engine::Ref<engine::ui::Text>(o ? o->GetComponent<engine::ui::Text>() : nullptr);
    };
    s.t_title = label("layout/t_title");
    s.t_desc = label("layout/t_desc");
    s.t_ok = label("layout/btns/btn_ok/t");
    if (engine::GameObject* ok = engine::Get(*panel, "layout/btns/btn_ok"))
        if (auto* button = ok->GetComponent<engine::ui::Button>())
            button->onClick().AddListener([] { Press_ok(); });
}

// The message table, read once per run.
void ReadTable(Bound& s) {
    std::ifstream in(std::string(QM_ASSETS_DIR) + "/_json/language_system.json", std::ios::binary);
    if (!in) throw std::runtime_error("the system-message table \"_json/language_system\" is missing");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto doc = engine::LiteralJson::Parse(text.str(), &error);
    const engine::LiteralJson* system = doc ? doc->Find("system") : nullptr;
    if (!system || !system->IsArray())
        throw std::runtime_error("the system-message table cannot be read: " + error);
    for (const auto& e : system->items()) {
        const engine::LiteralJson* id = e.Find("id");
        // Rows without an id are skipped. A repeated id is an error, because the second row would
        // otherwise merge its texts into the first.
        if (!id || id->IsNull() || id->CellText().empty()) continue;
        int entry = tool::ToInt(id->CellText());
        if (s.strs.count(entry))
            throw std::runtime_error("the system-message table repeats entry " + std::to_string(entry));
        auto& texts = s.strs[entry];
        // A missing language gets no key, which lets Pick fall back to English.
        for (const char* lang : kLanguages)
            if (const auto* t = e.Find(lang); t && t->IsString()) texts[lang] = t->text();
        if (const auto* btnId = e.Find("btn_id"); btnId && !btnId->IsNull())
            texts["btn_id"] = btnId->CellText();
    }
}

// If ReadTable throws, the static stays uninitialised and the next call reads the table again. The
// reset of selected_id happens during the first call, so a caller must use Setup before setting
// it.
Bound& Setup() {
    static Bound b = [] {
        Bound s;
        selected_id = -1;
        ReadTable(s);
        return s;
    }();
    static const engine::StartValues localStartValues{b};
    Bind(b);
    return b;
}

// An empty translation counts as missing. With neither the language nor English present the result
// is an empty string.
std::string Pick(const std::map<std::string, std::string>& texts, const std::string& language) {
    auto it = texts.find(language);
    if (it != texts.end() && !it->second.empty()) return it->second;
    it = texts.find("english");
    return it == texts.end() ? std::string() : it->second;
}

}  // namespace

std::string DeviceTableLanguage() {
    std::string code = v::system_language();
    static const std::map<std::string, std::string> kByCode = {{"en", "english"},
                                                               {"kr", "korean"},
                                                               {"jp", "japanese"},
                                                               {"tw", "chinese_traditional"},
                                                               {"cn", "chinese_simplified"},
                                                               {"fr", "french"},
                                                               {"es", "spanish"},
                                                               {"pt", "portuguese"},
                                                               {"de", "german"},
                                                               {"ru", "russian"},
                                                               {"id", "indonesian"},
                                                               {"vn", "vietnamese"},
                                                               {"th", "thai"}};
    auto it = kByCode.find(code);
    return it == kByCode.end() ? "english" : it->second;
}

std::string TextOf(int entryId, const std::string& tableLanguage) {
    auto& strs = Setup().strs;
    auto it = strs.find(entryId);
    return it == strs.end() ? std::string() : Pick(it->second, tableLanguage);
}

void SetUI_labels(int entryId, const std::string& code) {
    Bound& b = Setup();
    tool::tshow("DIALOG SYSTEM SET UI LABEL : " + std::to_string(entryId));
    // An unknown id throws here, before the error is logged or selected_id changes, so Press_ok
    // keeps acting on the previous message.
    const auto& texts = b.strs.at(entryId);
    // A fatal message is an error of the run: it stays in the log for whoever reads it later.
    engine::LogError("system error " + (code.empty() ? std::string() : code + " ") + "(message " +
                     std::to_string(entryId) + "): " + Pick(texts, "english"));
    selected_id = entryId;
    std::string language = DeviceTableLanguage();
    std::string desc = Pick(texts, language);
    if (!code.empty()) desc += "\nERROR CODE : " + code;
    if (b.t_desc) b.t_desc->SetText(desc);
    if (auto btn = texts.find("btn_id"); btn != texts.end() && b.t_ok) {
        // The btn_id points to another entry: a value of 12 puts the text of entry 12 on the
        // button. Without such an entry the button keeps its current text.
        auto label = b.strs.find(tool::ToInt(btn->second));
        if (label != b.strs.end()) b.t_ok->SetText(Pick(label->second, language));
    }
    if (b.tr) tool::ShowLayout(*b.tr);
}

void Show_breaktime() {
    SetUI_labels(0, "");
}
void Show_versionUpdate() {
    SetUI_labels(1, "");
}
void Show_needInternet() {
    SetUI_labels(2, "");
}
void Show_error(std::string code) {
    SetUI_labels(3, code);
}
// Uses the same entry as Show_error, but the empty code leaves the code out of both the message
// and the log.
void Show_noZavod() {
    SetUI_labels(3, "");
}
void Show_saveError() {
    SetUI_labels(172, "");
}
void Show_dataUnreadable() {
    SetUI_labels(173, "");
}

// The numbers must stay in step with Show_breaktime and Show_versionUpdate. Every other value,
// including -1 before a message, goes straight to quitting.
void Press_ok() {
    if (selected_id == 0) engine::UrlOpener::Open(configs::URL_NOTICE);
    if (selected_id == 1) engine::UrlOpener::Open(configs::URL_GOOGLE);
    engine::Application::Quit();
}

}  // namespace qm::Dialog_system
