#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

// One card of the battle deck: draws the unit of its slot and watches a press on it. A
// press dragged more than 150 pixels upward (and less than 200 sideways) lifts a floating
// copy of the unit onto the map; a press released before that is a tap, and the card's
// button opens the unit's in-battle detail dialog. Attached by Battle_deck::Init.
namespace qm {

class Battle_deck_item : public engine::Component, public engine::ui::IPointerDownHandler {
  public:
    // Pixels the pointer must rise (strictly more) and may move sideways (strictly less).
    static constexpr float kLiftRise = 150;
    static constexpr float kLiftSideways = 200;

    // Stores the slot's unit and index, clears the press and binds the card's button.
    void Init(int unit_id, int slot);
    // Name, icon, price pips and affordability.
    void SetUI();
    void SetUI_name();
    void SetUI_icon();
    void SetUI_price();
    // "dis" shown exactly when the points do not cover the price.
    void SetUI_able();
    // The card's tap: opens the detail dialog of the card's unit (ignored while a unit floats).
    void Press();
    // Lifts a floating copy of the unit at the pointer's screen point; nothing when the
    // points do not cover the price (unless the developer console's flag is on).
    void Floating(engine::Vec3 p);
    // The spawn price in whole experience points.
    int price_ext_point() const;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void Update() override;

    int item_id = -1;
    int slot_id = -1;
    bool isPress = false;
    engine::Vec2 pos_start{};
};

}  // namespace qm
