/*
 * Draws one deck card and turns a press on it into either a tap or a lift. OnPointerDown records
 * where the press began, Update follows the pointer from there each frame, and Floating makes the
 * copy and hands it to Battle_deck_item_grabbed. Battle::isFloating links the two outcomes:
 * Floating raises it, and Press ignores the button while it is up. Init has to run before SetUI,
 * because name, icon and price are looked up from item_id and slot_id.
 */
#include "battle/Battle_deck_item.h"

#include <cmath>
#include <string>

#include "battle/Battle.h"
#include "battle/Battle_deck.h"
#include "battle/Battle_deck_item_grabbed.h"
#include "battle/Dialog_unitDetail_ingame.h"
#include "battle/Map.h"
#include "core/Timespeed.h"
#include "core/cheat_flags.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sheets/json_unit.h"

namespace qm {

namespace {

// The asset name of a unit in a facing: the plain name faces "up".
std::string WithFacing(std::string base, const std::string& dir) {
    return dir == "up" ? base : base + "_" + dir;
}

}  // namespace

void Battle_deck_item::Init(int unit_id, int slot) {
    item_id = unit_id;
    slot_id = slot;
    isPress = false;
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        // Cleared first, so that a second Init on the same card does not make one tap open the
        // dialog twice.
        button->onClick().RemoveAllListeners();
        // The listener holds a Ref and tests it, so a click that arrives after the card is gone
        // does nothing.
        engine::Ref<Battle_deck_item> self(this);
        button->onClick().AddListener([self] {
            if (self) self->Press();
        });
    }
}

int Battle_deck_item::price_ext_point() const {
    return json_unit::price_spawn(item_id);
}

void Battle_deck_item::SetUI() {
    SetUI_name();
    SetUI_icon();
    SetUI_price();
    SetUI_able();
}

void Battle_deck_item::SetUI_name() {
    if (engine::GameObject* t = engine::Get(gameObject(), "t"))
        if (auto* label = t->GetComponent<engine::ui::Text>())
            tool::SetLabel(*label, json_unit::name(item_id));
}

void Battle_deck_item::SetUI_icon() {
    engine::GameObject* icon = engine::Get(gameObject(), "icon");
    auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    image->SetSprite(WithFacing("new/icon/unit/" + std::to_string(item_id), Battle_deck::unitDir(slot_id)));
}

void Battle_deck_item::SetUI_price() {
    int price = price_ext_point();
    // A price of 3 lights pips 0, 1 and 2 and turns off 3 to 9; a price above 10 looks the same as
    // 10.
    for (int i = 0; i < 10; ++i)
        if (engine::GameObject* pip = engine::Get(gameObject(), "exp/" + std::to_string(i)))
            pip->SetActive(i < price);
}

void Battle_deck_item::SetUI_able() {
    if (engine::GameObject* dis = engine::Get(gameObject(), "dis"))
        dis->SetActive(Battle::exp_point < price_ext_point());
}

void Battle_deck_item::Press() {
    // A release on the card that ends a lift is not a tap.
    if (Battle::isFloating) return;
    tool::tshow("Battle_deck_item Press : " + std::to_string(item_id));
    Dialog_unitDetail_ingame::Show(item_id);
    isPress = false;
}

void Battle_deck_item::OnPointerDown(engine::ui::PointerEventData& e) {
    // A press already being watched keeps its starting point.
    if (isPress) return;
    pos_start = e.position;
    isPress = true;
}

void Battle_deck_item::Update() {
    if (!isPress) return;
    engine::Vec3 p = engine::input::Input::mousePosition();
    // Both limits are strict: from a start at y 200 the pointer lifts the card at 351 but not at
    // 350.
    if (p.y > pos_start.y + kLiftRise && std::fabs(p.x - pos_start.x) < kLiftSideways) {
        Floating(p);
        // Cleared even when Floating refused the lift, so one press tries once and a card that is
        // too dear needs a new press.
        isPress = false;
    }
    if (engine::input::Input::GetMouseButtonUp(0)) isPress = false;
}

void Battle_deck_item::Floating(engine::Vec3 p) {
    int price = price_ext_point();
    if (Battle::exp_point < price && !cheat_flags::isCheat) return;
    engine::GameObject* ingame = v::trIngame();
    engine::GameObject* layer = ingame ? engine::Get(*ingame, "layout/grabbedItem") : nullptr;
    if (!layer) return;
    // Raised before the copy exists and lowered again if it cannot be made; left up, it would make
    // Press ignore later taps.
    Battle::isFloating = true;
    std::string path = WithFacing("new/unit/" + std::to_string(item_id), Battle_deck::unitDir(slot_id));
    // Placed at the pointer's world point; its first frame snaps it to the grid.
    engine::GameObject* obj = engine::Instantiate(path, layer, tool::Pos_screenToWorld(p));
    if (!obj) {
        Battle::isFloating = false;
        return;
    }
    obj->SetLocalScale(v::default_size);
    obj->SetName("grabbedItem");
    obj->AddComponent<Battle_deck_item_grabbed>().Init(item_id);
    Battle::Show_msg(false);
    // Slow time, the limit display and the cancel area last as long as the lift;
    // Battle_deck_item_grabbed::Place undoes all three.
    Timespeed::Set_slow();
    Map::Show_limit(true);
    Battle_deck::Show_cancelArea();
}

}  // namespace qm
