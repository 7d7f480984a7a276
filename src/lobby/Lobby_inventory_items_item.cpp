/*
 * Draws one pending item from the player data, found by its category and unique id, and passes a
 * press on to the tab with the same pair.
 */
#include "lobby/Lobby_inventory_items_item.h"

#include "core/tool.h"
#include "engine/Ref.h"
#include "lobby/Lobby_inventory_items.h"
#include "lobby/Shop_ui.h"
#include "playerdata/userData_items.h"

namespace qm {

void Lobby_inventory_items_item::Init(const std::string& _category, int _unique_id) {
    category = _category;
    unique_id = _unique_id;
    // The table id must be known before SetUI runs below, because the icon path is built from it.
    item_id = userData::Get_itemId_myTempItem(category, unique_id);
    engine::Ref<Lobby_inventory_items_item> me(this);
    Shop_ui::OnClick(&gameObject(), [me] {
        if (me) me->Press();
    });
    SetUI().Detach();
}

engine::Task<void> Lobby_inventory_items_item::SetUI() {
    engine::GameObject& card = gameObject();
    // Life towers share the icon folder of units: life tower 12 uses "new/icon/unit/12", while
    // artifact 12 uses "new/icon/artifact/12".
    const bool tower = category == "unit" || category == "lifetower";
    const std::string icon = tower ? "new/icon/unit/" + std::to_string(item_id)
                                   : "new/icon/" + category + "/" + std::to_string(item_id);
    Shop_ui::SetSprite(Shop_ui::Opt(&card, "thum/icon"), icon);
    Shop_ui::SetColor(Shop_ui::Opt(&card, "thum/grade"),
                      tool::GetGradeColor(userData::Get_gradeId_myTempItem(category, unique_id)));
    co_return;
}

void Lobby_inventory_items_item::Press() {
    if (category.find("totem") != std::string::npos) return;
    Lobby_inventory_items::Press_item(category, unique_id);
}

}  // namespace qm
