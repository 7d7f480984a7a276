// Parts: the part detail, the picker's three answers to a press (open the replacement, take
// out of this slot, refuse a part worn elsewhere) and the replacement dialog's comparison and
// replace.
#include <gtest/gtest.h>

#include <string>

#include "BasecampGame.h"
#include "basecamp/Dialog_partDetail.h"
#include "basecamp/Dialog_parts.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/v.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_items.h"

namespace {

using namespace qm;

const std::string kChange = "window/dialog_changePart/layout/item_new/";

class Parts : public qmtest::BasecampGame {
  protected:
    Parts() { userData::data_myItems["part"].clear(); }
    // An owned part of the sheet row (both rows used here raise "atk" by a rate).
    int Part(int row, int grade, float amount) {
        const int uniqueId = next++;
        userData::ItemStats stats = ItemManager_generator::get_part_stats(row, grade);
        stats["stat_amount"] = Value(amount);
        userData::Add_myItem("part", uniqueId, stats);
        return uniqueId;
    }
    void Wear(int unitId, int slot, int uniqueId) {
        (*userData::unit_stats(unitId))["part_slot_" + std::to_string(slot)] = Value(uniqueId);
    }
    int SlotValue(int unitId, int slot) {
        return userData::unit_stats(unitId)->at("part_slot_" + std::to_string(slot)).AsInt();
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
    void PressRow(int uniqueId) {
        for (auto& row : Dialog_parts::pool_items)
            if (row && row->name() == std::to_string(uniqueId))
                row->GetComponent<Dialog_parts_item>()->Press();
        game.WaitFrames(2);
    }
    int next = 800;
};

TEST_F(Parts, TheDetailShowsTheStatTheLevelAndTheWearersBadge) {
    const int part = Part(1, 0, 0.05f);
    Wear(0, 0, part);
    Dialog_partDetail::Show(part);
    EXPECT_EQ(TextAt("window/dialog_partDetail/layout/stats/stat/t_value"),
              "+ " + tool::Set_yellow("5") + " %");
    EXPECT_TRUE(Shown("window/dialog_partDetail/layout/info/icon/equip"));
    EXPECT_FALSE(Shown("window/dialog_partDetail/layout/stats_grade"));  // common: no grade buffs
}

TEST_F(Parts, ThePickerOpensTheReplacementTakesOutOrRefuses) {
    const int free = Part(1, 1, 0.10f);
    const int here = Part(5, 0, 0.12f);
    const int elsewhere = Part(1, 0, 0.08f);
    Wear(0, 0, here);
    Wear(0, 1, elsewhere);
    Dialog_parts::Show(0, 0);
    ASSERT_EQ(Dialog_parts::pool_items.size(), 3u);
    EXPECT_TRUE(Shown("window/dialog_parts/layout/scrollview/viewport/content/" + std::to_string(here) +
                      "/icon/equip"));
    EXPECT_TRUE(Shown("window/dialog_parts/layout/scrollview/viewport/content/" + std::to_string(elsewhere) +
                      "/icon/equip_other"));

    PressRow(elsewhere);  // worn by another slot of the same unit
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(SlotValue(0, 1), elsewhere);

    PressRow(free);  // the replacement dialog, against the part in the slot
    ASSERT_TRUE(Shown("window/dialog_changePart"));
    EXPECT_EQ(TextAt(kChange + "stats/new/t_increament"), tool::Set_red("- 2%"));
    auto replace = Dialog_changePart::Press_replace();
    Run(std::move(replace));
    EXPECT_EQ(SlotValue(0, 0), free);
    EXPECT_FALSE(userData::Is_equipped_part(here));
    EXPECT_FALSE(Shown("window/dialog_changePart"));
    EXPECT_FALSE(Shown("window/dialog_parts"));

    Toast::Hide();  // the refusal's toast, so that a new one would show
    Dialog_parts::Show(0, 0);
    PressRow(free);  // the part of this very slot comes out, without a toast
    EXPECT_EQ(SlotValue(0, 0), -1);
    EXPECT_FALSE(Toast::isShow);
}

TEST_F(Parts, AnEmptySlotOffersEquipAndListsTheNewPartsOwnBuffs) {
    const int part = Part(1, 2, 0.10f);
    Dialog_parts::Show(0, 2);
    PressRow(part);
    EXPECT_FALSE(Shown("window/dialog_changePart/layout/item_equipped"));
    EXPECT_EQ(TextAt(kChange + "btns/btn_replace/t"), json::strUI(4604));
    EXPECT_EQ(TextAt(kChange + "stats/new/t_increament"), tool::Set_green("+ 10%"));
    EXPECT_TRUE(Shown(kChange + "stats_grade"));
}

}  // namespace
