/*
 * Runs the notice window, the start-up popup and the survey reward on one set of module-wide
 * state: references to the window's objects and two id lists mirrored in the key-value store. The
 * window functions go through SetUp first, which finds the objects and reads the lists. A row's
 * name is its notice id, which is how Make_item and Remove_item mean the same row; the row's
 * button comes back here through Notice_item. Changes to the lists are saved right away, since a
 * later Load replaces them with the stored form.
 */
#include "meta/Notice.h"

#include <algorithm>

#include "core/Dialog_notice.h"
#include "core/culture.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Rewards.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/Notice_item.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_notice.h"

namespace qm::Notice {
namespace {

engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> content;
engine::Ref<engine::GameObject> rowTemplate;
const engine::StartValues startValues{window, content, rowTemplate};

bool Has(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The survey needs the general map's stage id 4 (the fifth stage) cleared.
constexpr int kSurveyMinClearedStage = 4;
constexpr int kSurveyGems = 5000;

void Bind(engine::GameObject& panel, const char* path, std::function<void()> handler) {
    if (engine::GameObject* o = engine::Get(panel, path))
        if (auto* button = o->GetComponent<engine::ui::Button>())
            button->onClick().AddListener(std::move(handler));
}

void Popup(const std::string& title, const std::string& text) {
    if (showPopup)
        showPopup(title, text);
    else
        Dialog_notice::Show(title, text, "left", true);
}

void SetText(engine::GameObject& from, const char* path, std::string text) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* label = o->GetComponent<engine::ui::Text>()) tool::SetLabel(*label, std::move(text));
}

// The live row of a notice; a row whose destroy is pending no longer counts.
engine::GameObject* RowOf(int id) {
    if (!content) return nullptr;
    const std::string name = tool::StrN(id);
    for (engine::GameObject* row : content->Children())
        if (row->name() == name && !row->IsBeingDestroyed()) return row;
    return nullptr;
}

// Runs on the first use, and again once a scene rebuild has replaced the window. The row
// template goes under the interface root, inactive, so that clearing the list keeps it.
void SetUp() {
    // Bind adds listeners without clearing old ones, so this early return is what keeps the
    // buttons from getting a second handler. When the window is not there yet nothing is kept, and
    // the next call tries again.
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
    Bind(*w, "layout/survey/btn_survey", [] { Press_survey(); });
    // The lists come from the store now, so a window opened before the start-up popup
    // still hides the removed notices.
    Load();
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
    // A missing key or a value that is not an array leaves the list in memory as it is, just as a
    // failed read does.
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
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. `from` must not be empty: it would match everywhere and the loop
    // would not end.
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
    Popup(TitleOf(*notice), TextOf(*notice));
    checked_ids.push_back(id);
    Save();
}

void Show() {
    engine::GameObject* w = tr();
    if (!w) return;
    SetText(*w, "layout/top/t_title", json::strUI(124));
    std::string reward;
    if (userData::is_reported_feedback()) {
        reward = json::strUI(459);
    } else {
        reward = json::strUI(458);
        ReplaceAll(reward, "{amount}", tool::Set_yellow(tool::StrN(kSurveyGems)));
        ReplaceAll(reward, "{item_name}", tool::Set_yellow(json::strUI(4043)));
    }
    SetText(*w, "layout/survey/t", json::strUI(456) + "\n<size=18>" + reward + "</size>");
    SetText(*w, "layout/survey/btn_survey/t", json::strUI(457));
    // Destroyed rows stay among the children until the end of the frame, beside new rows of the
    // same name; RowOf skips them by their pending destroy.
    if (content)
        for (engine::GameObject* row : content->Children()) engine::Destroy(*row);
    // A sorted copy leaves the sheet's order alone. Make_item puts each row on top, so ascending
    // ids end up newest first: 2, 3, 1 is sorted to 1, 2, 3 and listed as 3, 2, 1.
    std::vector<int> ids = json_notice::ids;
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (!Has(deleted_ids, id)) Make_item(id);
    tool::ShowLayout(*w);
}

void Hide() {
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
}

void Make_item(int id) {
    SetUp();
    if (!content || !rowTemplate) return;
    std::optional<Dict> notice = json_notice::GetItem(id);
    if (!notice) return;
    engine::GameObject& row = engine::Instantiate(*rowTemplate, content.Get());
    row.SetActive(true);
    row.SetAsFirstSibling();
    // RowOf finds the row by this name, so both places must format the id with the same StrN.
    row.SetName(tool::StrN(id));
    row.SetLocalScale(v::one);
    SetText(row, "t_title", TitleOf(*notice));
    SetText(row, "t_content", TextOf(*notice));
    SetText(row, "t_date", culture::ShortDate(notice->at("date").AsDateTime(), culture::Current()));
    SetText(row, "btn_remove/t", json::strUI(4619));
    row.AddComponent<Notice_item>().Init(id);
}

void Remove_item(int id) {
    SetUp();
    engine::GameObject* row = RowOf(id);
    // A second press in the same frame finds no live row and stops here, so the id is not stored
    // twice.
    if (!row) return;
    engine::Destroy(*row);
    deleted_ids.push_back(id);
    Save();
}

engine::Task<void> Press_survey() {
    // A value of 3 still gets the explanation, while 4 goes on to the survey.
    if (userData::cleared_stage_id_general() < kSurveyMinClearedStage) {
        Popup(json::strUI(457), json::strUI(463));
        co_return;
    }
    engine::UrlOpener::Open(URL_SURVEY);
    if (userData::is_reported_feedback()) co_return;
    // The survey pays once per account: its grant has one request id for good.
    engine::Task<Rewards::Grant> grant =
        Rewards::Get(Rewards::Make_rewards({std::string(kSurveyReward)}), "survey-reward");
    const bool taken = (co_await std::move(grant)).all();
    if (!taken) {
        tool::tshow("!SURVEY REWARD NOT GRANTED; THE SURVEY STAYS UNREPORTED");
        co_return;
    }
    // The flag is set only after the grant has been taken. A refused grant leaves it unset, so a
    // later press asks again with the same request id.
    userData::is_reported_feedback(true);
    engine::Task<void> save = userData::Save_player_stats();
    co_await std::move(save);
}

void Trim_data() {
    Load();
    // The ids to drop are collected first, each once, then taken out of both lists. With 5 and 6
    // in the sheet, checked ids 4, 5 and deleted ids 4, 6, only 4 is gone, which leaves 5 in the
    // one list and 6 in the other.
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
    // VERSION is read only for updates, so notices of other types can do without it.
    if (notice.at("type").AsString() == "update")
        return json::strUI(125) + " v" + tool::StrF4(notice.at("VERSION").AsFloat());
    return json::strUI(4631);
}

std::string TextOf(const Dict& notice) {
    std::string text = notice.at("content").AsString();
    // The opening and closing marks have to be replaced as a pair, or the label would hold a
    // colour tag without its partner.
    ReplaceAll(text, "<b>", "<color=#CCC7C2>");
    ReplaceAll(text, "</b>", "</color>");
    return text;
}

}  // namespace qm::Notice
