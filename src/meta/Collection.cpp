/*
 * Runs a list window whose rows are thrown away and built again on each tab change. Show finds the
 * panel if needed, writes the texts and hands over to SetTap, which takes the ids from EntryIds
 * and has Collection_item::Make build a row for each. The new-entry mark is kept in the store,
 * with the lobby badge switched alongside it.
 */
#include "meta/Collection.h"

#include "core/prefs.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "meta/Collection_item.h"
#include "meta/Hooks.h"
#include "sheets/json.h"

namespace qm::Collection {
namespace {

void SetText(const char* path, std::string text) {
    if (!tr) return;
    if (engine::GameObject* o = engine::Get(*tr, path))
        if (auto* label = o->GetComponent<engine::ui::Text>()) tool::SetLabel(*label, std::move(text));
}

engine::GameObject* Badge() {
    engine::GameObject* button = meta_hooks::lobbyButton("collection");
    return button ? engine::Get(*button, "icon/new") : nullptr;
}

void ClearRows() {
    // A row may have been destroyed already, so its handle is tested first; clearing the pool then
    // drops the stale handles.
    for (engine::Ref<engine::GameObject>& row : poolItems)
        if (row) engine::Destroy(*row);
    poolItems.clear();
}

}  // namespace

void Pre() {
    engine::GameObject* root = v::trUI_new();
    tr = root ? engine::Get(*root, "window/collection") : nullptr;
    trContent = tr ? engine::Get(*tr, "layout/scrollview/viewport/content") : nullptr;
}

bool isNew() {
    return prefs::Is(std::string(KEY_COLLECTION_NEW));
}

void Show() {
    // Covers an opening before Pre ran or after the panel was replaced.
    if (!tr) Pre();
    if (!tr) return;
    SetText("layout/t_title", json::strUI(4613));
    SetText("layout/tap/btn_artifact/t", json::strUI(4020));
    // Opening the window counts as having seen the new entries.
    HideNew();
    tool::ShowLayout(*tr);
    SetTap(focusedTapName);
}

void Hide() {
    ClearRows();
    if (tr) tool::HideLayout(*tr);
}

void SetTap(const std::string& tapName) {
    ClearRows();
    focusedTapName = tapName;
    for (auto& [name, button] : trTaps)
        if (button)
            if (engine::GameObject* color = engine::Find(*button, "color")) color->SetActive(name == tapName);
    // Make gives null without a template or a list content, so the pool holds real rows only.
    for (int id : EntryIds(tapName))
        if (engine::GameObject* row = Collection_item::Make(trItem.Get(), trContent.Get(), id, tapName))
            poolItems.emplace_back(row);
}

std::vector<int> EntryIds(const std::string& /*tapName*/) {
    return {};
}

void ShowNew() {
    prefs::Set_data(std::string(KEY_COLLECTION_NEW), "string", Value(std::string("true")));
    if (engine::GameObject* badge = Badge()) badge->SetActive(true);
}

void HideNew() {
    prefs::Del(std::string(KEY_COLLECTION_NEW));
    if (engine::GameObject* badge = Badge()) badge->SetActive(false);
}

}  // namespace qm::Collection
