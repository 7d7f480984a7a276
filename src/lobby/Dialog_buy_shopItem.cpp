/*
 * Holds one pending purchase between the moment a shop card asks for confirmation and the player's
 * answer. Show stores the action, id and count, then fills the panel; the buy button starts the
 * action with those stored values, and both buttons end in Hide, which drops the action and resets
 * the id.
 */
#include "lobby/Dialog_buy_shopItem.h"

#include <string>
#include <utility>

#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Lobby_shop_tap.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "lobby/Info_popup.h"
#include "lobby/Shop_ui.h"
#include "playerdata/Sound.h"
#include "sheets/json.h"
#include "sheets/json_shop.h"
#include "sheets/json_unit.h"

namespace qm::Dialog_buy_shopItem {
namespace {

engine::Ref<engine::GameObject> panel;
Action onBuy;
const engine::StartValues startValues{panel, onBuy};

engine::GameObject* SetUp() {
    return Info_popup::Bind(
        panel, v::trUI, "window/dialog_buy_shopItem", Press_close,
        [](engine::GameObject& p) { Shop_ui::OnClick(engine::Get(p, "layout/btns/btn_buy"), Press_buy); });
}

}  // namespace

engine::GameObject* tr() {
    return SetUp();
}

void Show(int id, int product_count, int cost, Action au) {
    engine::GameObject* p = SetUp();
    // Stored before the panel test, so the pending purchase is replaced even when the layout lacks
    // the dialog.
    onBuy = std::move(au);
    selected_shopId = id;
    selected_count = product_count;
    if (!p) return;
    Info_popup::Raise(*p);
    Shop_ui::SetSprite(engine::Get(*p, "layout/btns/btn_buy/cost/icon"),
                       "ui/icon_" + json_shop::price_type(id));
    ui_path::SetText(p, "layout/btns/btn_buy/cost/t_value", tool::StrN(cost));
    std::string title = json_shop::name(id);
    // Ids 51 to 54 stand for grades 1 to 4, so id 53 puts the name of grade 3 into the title. A
    // negative selected unit means none is chosen and the title gets no unit name.
    if (id >= 51 && id <= 54) {
        const int grade = id - 50;
        title = ui_path::Replace(title, "{grade}", tool::GetGradeName(grade));
        if (Lobby_shop_tap::selected_unit(grade) >= 0)
            title += " - " + json_unit::name(Lobby_shop_tap::selected_unit(grade));
    }
    ui_path::SetText(p, "layout/t_title", title);
    ui_path::SetText(p, "layout/t_desc", json::strUI(4034));
    Sound::Playsfx("dialog");
}

void Press_buy() {
    // Must run before Hide, which sets the id to -1 and clears the action. The detached task goes
    // on after the dialog has closed.
    if (onBuy) onBuy(selected_shopId, selected_count).Detach();
    Hide();
}

void Press_close() {
    Hide();
}

void Hide() {
    selected_shopId = -1;
    if (engine::GameObject* p = SetUp()) tool::HideLayout(*p);
    onBuy = nullptr;
}

bool isShow() {
    engine::GameObject* p = SetUp();
    return p && p->activeSelf();
}

}  // namespace qm::Dialog_buy_shopItem
