#pragma once

#include <string>

#include "playerdata/StampCountdown.h"

// The advert countdown of a shop product card, on the "time" part of the card's advert
// button (label: its child "t"). It counts the card's cool-down "shop_" + shop id and, once
// that is over, has the card show its advert button again. It finds the card as the
// Lobby_shop_item three levels up and sets itself up when it starts.
namespace qm {

// What a product card offers its countdown; the shop's card component implements it.
class Lobby_shop_item_timed {
  public:
    virtual ~Lobby_shop_item_timed() = default;
    // The card's shop id and its advert cool-down in seconds (read at every check).
    virtual int shopId() const = 0;
    virtual int cooltime() const = 0;
    // Shows the card's buttons of a kind ("ad"); started, not awaited.
    virtual void Show_btnTypes(const std::string& kind) = 0;
};

class Shop_timer : public StampCountdown {
  public:
    void Start() override;
    // The card's cool-down; 0 without a card.
    int cooltime() const;
    // The product card, or null when there is none (any more).
    Lobby_shop_item_timed* item() const;

  protected:
    std::string stampKey() const override;
    int stampCooltime() const override { return cooltime(); }
    void ActionAtZero() override;

  private:
    engine::Ref<engine::Component> card_;
};

}  // namespace qm
