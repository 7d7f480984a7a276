/*
 * Binds one box card to its resource id: the id gives the key, the key gives the balance to draw,
 * and a press sends the same key to the inventory window's dialog routing.
 */
#include "lobby/Lobby_inventory_boxes_item.h"

#include <optional>

#include "core/tool.h"
#include "economy/Resource.h"
#include "engine/Ref.h"
#include "lobby/Lobby_inventory.h"
#include "lobby/Shop_ui.h"
#include "sheets/json_resource.h"

namespace qm {

void Lobby_inventory_boxes_item::Init(int id) {
    item_id = id;
    // The click handler holds a reference instead of a bare pointer, so a click after the card is
    // gone does nothing.
    engine::Ref<Lobby_inventory_boxes_item> me(this);
    Shop_ui::OnClick(&gameObject(), [me] {
        if (me) me->Press();
    });
}

std::string Lobby_inventory_boxes_item::item_key() const {
    return json_resource::key(item_id);
}

engine::Task<void> Lobby_inventory_boxes_item::SetUI() {
    engine::Ref<Lobby_inventory_boxes_item> me(this);
    engine::Task<std::optional<int>> read = Resource::getValue(item_key());
    std::optional<int> balance = co_await std::move(read);
    // The card may have been destroyed during the read, so it is checked before its object is
    // touched. A failed read leaves the old count standing.
    if (!me || !balance) co_return;  // the read logged why
    engine::GameObject& card = me->gameObject();
    Shop_ui::SetActive(Shop_ui::Opt(&card, "dis"), *balance <= 0);
    Shop_ui::SetLabel(Shop_ui::Opt(&card, "count/t"), tool::StrN(*balance));
}

void Lobby_inventory_boxes_item::Press() {
    const std::string key = item_key();
    if (key.find("totem") != std::string::npos) return;
    Lobby_inventory::Press_item(key);
}

}  // namespace qm
