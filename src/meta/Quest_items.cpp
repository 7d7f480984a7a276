/*
 * Fills the quest list by cloning a template row for each quest of a tab. SetUI clears the old
 * rows and the pool, then Make clones, draws and registers each new row, so list and pool are
 * built together. Sort later lifts finished rows without a rebuild.
 */
#include "meta/Quest_items.h"

#include <string>

#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "meta/Quest.h"
#include "meta/Quest_item.h"
#include "sheets/json_quest.h"

namespace qm::Quest_items {
namespace {

engine::Ref<engine::GameObject> itemTemplate;
const engine::StartValues startValues{itemTemplate};

}  // namespace

void Init() {
    if (itemTemplate) return;
    engine::GameObject* content = Quest::trContent();
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* item = content ? engine::Get(*content, "item") : nullptr;
    // Nothing has been moved at this point, so a later call can simply try again.
    if (!item || !ui) return;
    item->SetParent(*ui, false);
    item->SetActive(false);
    itemTemplate = engine::Ref<engine::GameObject>(item);
}

engine::GameObject* trTemplate() {
    Init();
    return itemTemplate.Get();
}

void SetUI(std::string_view tab) {
    // Has to come before the loop below, which would destroy a template still lying under the
    // content.
    Init();
    engine::GameObject* content = Quest::trContent();
    if (!content) return;
    for (engine::GameObject* row : content->Children()) engine::Destroy(*row);
    pool_questItems.clear();
    for (int id : json_quest::ids())
        if (json_quest::type(id) == tab) Make(id);
}

Quest_item* Make(int id) {
    engine::GameObject* content = Quest::trContent();
    engine::GameObject* original = trTemplate();
    if (!content || !original) return nullptr;
    engine::GameObject& row = engine::Instantiate(*original, content);
    row.SetName(std::to_string(id));
    row.SetActive(true);
    Quest_item& item = row.AddComponent<Quest_item>();
    item.Init(id);
    pool_questItems[id] = engine::Ref<Quest_item>(item);
    // Quests 4 and 7, made in that order and both finished, end up as 7, 4.
    if (item.isReward()) row.SetAsFirstSibling();
    return &item;
}

void Sort() {
    for (const auto& [id, row] : pool_questItems)
        if (Quest_item* item = row.Get(); item && item->isReward()) item->gameObject().SetAsFirstSibling();
}

}  // namespace qm::Quest_items
