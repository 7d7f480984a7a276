#include "meta/Notice.h"

#include <algorithm>

#include "core/Dialog_notice.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "playerdata/prefs.h"
#include "sheets/json.h"
#include "sheets/json_notice.h"

namespace qm::Notice {
namespace {

engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> content;
engine::Ref<engine::GameObject> rowTemplate;

bool Has(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void Bind(engine::GameObject& panel, const char* path, void (*handler)()) {
    if (engine::GameObject* o = engine::Get(panel, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(handler);
}

// Runs on the first use, and again once a scene rebuild has replaced the window. The row
// template goes under the interface root, inactive, so that clearing the list keeps it.
void SetUp() {
    if (window) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/notice") : nullptr;
    if (!w) return;
    window = w;
    content = engine::Get(*w, "layout/scrollview/viewport/content");
    if (content)
        if (engine::GameObject* item = engine::Get(*content, "item")) {
            item->SetParent(*root, false);
            item->SetActive(false);
            rowTemplate = item;
        }
    Bind(*w, "btn_close", Hide);
    Bind(*w, "layout/btns/btn_close", Hide);
}

void Replace(std::vector<int>& list, std::string_view key) {
    std::optional<Value> stored;
    try {
        stored = prefs::Get_data(std::string(key));
    } catch (const prefs::ReadError& e) {
        engine::LogError("Notice: the stored list \"" + std::string(key) + "\" cannot be read (" + e.what() +
                         "); the list in memory is kept");
        return;
    }
    if (!stored || !stored->is(Value::Kind::Array)) return;
    std::vector<int> ids;
    for (const Value& v : stored->AsList()) ids.push_back(v.AsInt());
    list = std::move(ids);
}

void Write(const std::vector<int>& list, std::string_view key) {
    if (list.empty()) return;
    List values(list.begin(), list.end());
    prefs::Set_data(std::string(key), keys::LIST_INT, Value(std::move(values)));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return window.Get();
}

engine::GameObject* trContent() {
    SetUp();
    return content.Get();
}

void Show_lastone() {
    Show_item(json_notice::last_id);
}

void Show_item(int id) {
    SetUp();
    Trim_data();
    if (Has(checked_ids, id)) return;
    // Without a notice in the sheet there is nothing to show and nothing to record.
    if (json_notice::ids.empty()) return;
    std::optional<Dict> notice = json_notice::GetLastItem();
    if (!notice) return;
    const std::string title = TitleOf(*notice), text = TextOf(*notice);
    if (showPopup)
        showPopup(title, text);
    else
        Dialog_notice::Show(title, text, "left", true);
    checked_ids.push_back(id);
    Save();
}

void Hide() {
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
}

void Trim_data() {
    Load();
    std::vector<int> gone;
    auto collect = [&](const std::vector<int>& list) {
        for (int id : list)
            if (!Has(json_notice::ids, id) && !Has(gone, id)) gone.push_back(id);
    };
    collect(checked_ids);
    collect(deleted_ids);
    if (gone.empty()) return;
    auto drop = [&](std::vector<int>& list) { std::erase_if(list, [&](int id) { return Has(gone, id); }); };
    drop(checked_ids);
    drop(deleted_ids);
    Save();
}

void Load() {
    Replace(checked_ids, KEY_CHECKED_NOTICE_ID);
    Replace(deleted_ids, KEY_DELETED_NOTICE_ID);
}

void Save() {
    Write(checked_ids, KEY_CHECKED_NOTICE_ID);
    Write(deleted_ids, KEY_DELETED_NOTICE_ID);
}

std::string TitleOf(const Dict& notice) {
    if (notice.at("type").AsString() == "update")
        return json::strUI(125) + " v" + tool::StrF4(notice.at("VERSION").AsFloat());
    return json::strUI(4631);
}

std::string TextOf(const Dict& notice) {
    std::string text = notice.at("content").AsString();
    ReplaceAll(text, "<b>", "<color=#CCC7C2>");
    ReplaceAll(text, "</b>", "</color>");
    return text;
}

}  // namespace qm::Notice
