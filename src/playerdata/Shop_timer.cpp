/*
 * Ties the shared stamp countdown to a product card. Start finds the label and the card before
 * Begin, since the checks need both, and the overrides go back through the kept reference at each
 * check.
 */
#include "playerdata/Shop_timer.h"

#include <stdexcept>

#include "engine/GameObject.h"

namespace qm {

void Shop_timer::Start() {
    UseChildLabel();
    engine::GameObject* card = gameObject().parent();
    for (int up = 1; card && up < 3; ++up) card = card->parent();
    auto* found = card ? card->GetComponent<Lobby_shop_item_timed>() : nullptr;
    // The card interface is no Component, so the reference holds the component side and item()
    // casts back.
    card_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
    Begin();
}

Lobby_shop_item_timed* Shop_timer::item() const {
    return dynamic_cast<Lobby_shop_item_timed*>(card_.Get());
}

int Shop_timer::cooltime() const {
    auto* card = item();
    return card ? card->cooltime() : 0;
}

std::string Shop_timer::stampKey() const {
    auto* card = item();
    // StampCountdown's loop catches this, logs it and tries again on a later turn.
    if (!card) throw std::runtime_error("the advert countdown is not on a product card");
    return "shop_" + std::to_string(card->shopId());
}

void Shop_timer::ActionAtZero() {
    if (auto* card = item()) card->Show_btnTypes("ad");
}

}  // namespace qm
