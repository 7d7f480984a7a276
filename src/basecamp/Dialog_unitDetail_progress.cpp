// The unit detail's level-up (level stones, "stone_spirit") and grade-up (grade stones,
// "stone_unique"). Each raises one integer of the owned record by one; what a level or a
// grade is worth is added when the battle stats are assembled.
#include <string>

#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Gear_payment.h"
#include "basecamp/Hooks.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "meta/Quest.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"

namespace qm::Dialog_unitDetail {
namespace {

using namespace ui_path;

// Gives null when the item is not owned, unlike a lookup that falls back to an empty record, so
// callers have to check it.
userData::ItemStats* Record() {
    return window_type == "lifetower" ? userData::lifetower_stats(selected_unique_id)
                                      : userData::unit_stats(selected_unique_id);
}

int GradeOfRecord() {
    userData::ItemStats* stats = Record();
    auto it = stats ? stats->find("grade_id") : userData::ItemStats::iterator{};
    // The null check must come first: without a record, the iterator is only a placeholder and may
    // not be compared or read. A missing record or grade gives -1.
    return stats && it != stats->end() ? it->second.AsInt() : -1;
}

// After a level or grade changed: every screen that shows the unit, then the save.
engine::Task<void> RedrawAndSave() {
    // The new value is already in the record, so the screens are drawn first and do not wait for
    // the save.
    SetUI();
    basecamp_hooks::refreshMap();
    // The unit tab is redrawn when the base camp shows; setting it up now would close this panel.
    if (Lobby_basecamp::isShow()) Lobby_basecamp_unit::SetUI();
    auto save = userData::Save_myItems();
    co_await std::move(save);
}

}  // namespace

int price_levelup() {
    // The price is looked up by the current level, before the raise.
    return config_price::Get_level_upgrade(userData::Get_levelId(window_type, selected_unique_id));
}

int price_gradeup() {
    return config_price::Get_grade_upgrade(GradeOfRecord());
}

void SetUI_btns() {
    SetUI_btnLevelup().Detach();
    SetUI_btnGradeup().Detach();
}

engine::Task<void> SetUI_btnLevelup() {
    engine::GameObject* button = At(At(tr(), "layout/btns"), "btn_levelup");
    if (!button || !Record()) co_return;
    const int level = userData::Get_levelId(window_type, selected_unique_id);
    // The level cap follows from the grade, so a grade-up, which redraws the buttons, can bring a
    // hidden level-up button back.
    const int cap =
        config_limit::Get_levelId_max_unit(userData::Get_gradeId(window_type, selected_unique_id));
    if (level >= cap) {
        button->SetActive(false);
        co_return;
    }
    button->SetActive(true);
    const int price = price_levelup();
    Gear_payment::Label_price(*button, 7010, "t_price", price);
    // Life towers are drawn through the same path, but their button ends up hidden.
    button->SetActive(window_type != "lifetower");
    co_await Gear_payment::Mark_short(*button, "stone_spirit", price);
}

engine::Task<void> SetUI_btnGradeup() {
    engine::GameObject* button = At(tr(), "layout/btns/btn_gradeup");
    if (!button || !Record()) co_return;
    // Press_gradeup refuses below the same grade 3; change both limits together.
    if (userData::Get_gradeId(window_type, selected_unique_id) < 3) {
        button->SetActive(false);
        co_return;
    }
    const int price = price_gradeup();
    Gear_payment::Label_price(*button, 7012, "t_amount", price);
    if (window_type != "unit") {
        button->SetActive(false);
        co_return;
    }
    button->SetActive(true);
    co_await Gear_payment::Mark_short(*button, "stone_unique", price);
}

engine::Task<void> Press_levelup() {
    Waiting::Show_trans();
    // The payment suspends this coroutine, and meanwhile Show may select another unit. The copies
    // make sure that the level goes to the unit it was paid for.
    const int unitId = selected_unique_id;
    const std::string type = window_type;
    const int price = price_levelup();
    // Payment comes before any change: when it answers false, the record stays as it was.
    if (!co_await Gear_payment::Pay("stone_spirit", price, 307)) co_return;
    // The level is read after the payment, so the raise starts from the value stored then: 4
    // becomes 5.
    const int level = userData::Get_levelId(type, unitId) + 1;
    userData::Set_levelId(type, unitId, level);
    auto redraw = RedrawAndSave();
    co_await std::move(redraw);
    Quest::Check_towerUpgrade_level();
    tool::tshow("--------------------->>>>>>>>>>>>>>>>>>>>>>>>>> level up : " + std::to_string(level));
    Waiting::Hide();
}

engine::Task<void> Press_gradeup() {
    Waiting::Show_trans();
    const int unitId = selected_unique_id;
    const std::string type = window_type;
    const int grade = GradeOfRecord();
    const int price = price_gradeup();
    // Checked before paying, so a grade that is too low, or -1 for a missing record, costs no
    // stones.
    if (grade < 3) {
        Gear_payment::Refuse(308);
        co_return;
    }
    if (!co_await Gear_payment::Pay("stone_unique", price, 308)) co_return;
    userData::Set_gradeId(type, unitId, grade + 1);
    auto redraw = RedrawAndSave();
    co_await std::move(redraw);
    // The quest check comes last, when the new grade is in the record and the save has been
    // awaited.
    Quest::Check_towerUpgrade_grade();
    Waiting::Hide();
}

}  // namespace qm::Dialog_unitDetail
