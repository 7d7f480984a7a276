// The magic-stone dialog (stone slots of a tower slot, the matching free stones, equip and
// unequip, merge mode) and the read-only magic-stone detail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Dialog_magicstoneDetail.h"
#include "basecamp/Dialog_magicstones.h"
#include "basecamp/Lobby_lifestone.h"
#include "basecamp/Lobby_lifestone_tower.h"
#include "core/Toast.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Log.h"
#include "playerdata/ItemManager_generator.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "playerdata/userData_transfer.h"
#include "sheets/json.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_unit_upgrade.h"

namespace {

using namespace qm;

const std::string kDialog = "window/dialog_magicstones/layout/";
const std::string kDetail = "window/dialog_magicstoneDetail/layout/";

// Starts with no stones and the life-stone window open. Tests reach the dialogs either through
// that window's buttons or by calling Show directly, and then compare the listed rows, the slots
// and the save queue.
class Magicstones : public qmtest::BasecampGame {
  protected:
    // The base constructor has already filled the player's data when this runs, so the stones are
    // cleared before the window first reads them.
    Magicstones() {
        userData::data_myItems["magicstone"].clear();
        Lobby_lifestone::Show();
    }
    // Gives the player a stone of that sheet id and grade; answers its unique id.
    int Stone(int stoneId, int grade) {
        const int uniqueId = nextUnique++;
        userData::Add_myItem("magicstone", uniqueId,
                             ItemManager_generator::get_magicstone_stats(stoneId, grade));
        return uniqueId;
    }
    // Skips pool entries whose row is gone, so an id that was listed earlier does not count. The
    // expected lists are in ascending id order, which is the order in which Stone hands out ids.
    std::vector<int> Rows() {
        std::vector<int> ids;
        for (auto& [id, row] : Dialog_magicstones::pool_items)
            if (row) ids.push_back(id);
        return ids;
    }
    // Copies the queue, so the result can be compared with a plain list and does not follow later
    // changes.
    std::vector<std::string> Queued() {
        const auto& q = userData_transfer::que();
        return {q.begin(), q.end()};
    }
    // Lists the filled stone slots in slot order and leaves out the empty ones: with a in slot 0
    // and c in slot 2 the answer is {a, c}. A gap is therefore checked separately through its slot
    // key.
    std::vector<int> Slots(int t) { return userData::GetMagicstoneUniqueIds_byTowerSlot(t); }
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::Find(*v::trUI_new(), path);
        return o && o->activeInHierarchy();
    }
    int nextUnique = 100;
};

// Fills tower slot 0 through the dialog, frees the middle stone slot and fills it again, then
// tries presses that must be refused. The steps build on each other, so each one needs the slots
// as the one before left them.
TEST_F(Magicstones, EquipFillsTheLowestFreeSlotAndUnequipFreesIt) {
    const int a = Stone(1, 0), b = Stone(2, 1), c = Stone(1, 2);
    const int ice = Stone(3, 0);
    const int elsewhere = Stone(1, 0);
    // Written straight to the slot, because the dialog itself refuses a stone of another
    // attribute, as the press on the ice stone below shows.
    userData::SetMagicstoneUniqueId_toSlotKey(elsewhere, "1_0");  // a fire stone in the ice slot
    Lobby_lifestone::Press_tap_tower();
    Lobby_lifestone_tower::Press_slot(0);
    ASSERT_TRUE(Dialog_magicstones::isShow());
    // Only the free fire stones are listed, under their grade headers.
    EXPECT_EQ(Rows(), (std::vector<int>{a, b, c}));
    EXPECT_TRUE(Shown(kDialog + "items/viewport/content/rare"));
    EXPECT_FALSE(Shown(kDialog + "items/viewport/content/fire"));
    EXPECT_FALSE(Shown(kDialog + "btns/btn_mergeAll"));

    // The stones go to 0_0, 0_1 and 0_2 in the order of the presses, and each leaves the list of
    // free stones.
    for (int id : {a, b, c}) Dialog_magicstones::Press_magicstone(id);
    EXPECT_EQ(Slots(0), (std::vector<int>{a, b, c}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Shown(kDialog + "items/t_empty"));
    game.Press("canvas/ui_new/" + kDialog + "item_equipped/slot_1");
    EXPECT_EQ(Slots(0), (std::vector<int>{a, c}));
    EXPECT_FALSE(userData::IsStone_inSlotKey("0_1"));
    EXPECT_EQ(Rows(), (std::vector<int>{b}));
    // Slot 1 is now the lowest free one, ahead of slots 3 and 4, so b returns to its old place
    // between a and c.
    Dialog_magicstones::Press_magicstone(b);
    EXPECT_EQ(userData::GetMagicstoneUniqueId_bySlotKey("0_1"), b);
    // An empty slot press changes nothing.
    Dialog_magicstones::Press_stoneSlot(4);
    EXPECT_EQ(Slots(0), (std::vector<int>{a, b, c}));

    // Stale presses are refused: a stone in a slot, a stone of another attribute.
    Dialog_magicstones::Press_magicstone(elsewhere);
    EXPECT_TRUE(Toast::isShow);
    // The toast flag stays set after the first refusal; hiding it makes the next check prove that
    // the second press raised its own toast.
    Toast::Hide();
    Dialog_magicstones::Press_magicstone(ice);
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(Slots(0), (std::vector<int>{a, b, c}));
    EXPECT_EQ(userData::GetMagicstoneUniqueId_bySlotKey("1_0"), elsewhere);

    // The stone taken out of another tower slot is listed again under its grade.
    Dialog_magicstones::Show("equip", 1);
    game.Press("canvas/ui_new/" + kDialog + "item_equipped/slot_0");
    Dialog_magicstones::Show("equip", 0);
    // a, b and c still fill tower slot 0, so the freed stone is the only fire stone left to list.
    EXPECT_EQ(Rows(), (std::vector<int>{elsewhere}));
}

TEST_F(Magicstones, AFullTowerSlotRefusesAndClosingSavesOnlyAfterAPress) {
    std::vector<int> five;
    for (int i = 0; i < 5; ++i) {
        five.push_back(Stone(1, 0));
        // The keys run from 0_0 to 0_4, which fills all five stone slots of tower slot 0.
        userData::SetMagicstoneUniqueId_toSlotKey(five.back(), "0_" + std::to_string(i));
    }
    // Also a fire stone, so its attribute fits and the full tower slot is the only ground for
    // refusing it.
    const int spare = Stone(2, 0);
    // Opening and closing without a press saves nothing.
    userData_transfer::que().clear();
    Dialog_magicstones::Show("equip", 0);
    Dialog_magicstones::Hide();
    EXPECT_TRUE(Queued().empty());

    Dialog_magicstones::Show("equip", 0);
    Dialog_magicstones::Press_magicstone(spare);
    EXPECT_TRUE(Toast::isShow);
    EXPECT_EQ(Slots(0), five);
    EXPECT_TRUE(Queued().empty());  // slot changes wait for the close
    Dialog_magicstones::Hide();
    // The refused press changed no slot, yet closing still queues the save: a press on a stone is
    // enough to mark the stats as changed. Closing also resets that mark, so the next close
    // without a press queues nothing.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"player_stats"}));
    EXPECT_FALSE(Dialog_magicstones::isChanged_playerStats);
}

TEST_F(Magicstones, AFilledSlotNamesItsStatAndEachGradeBuffOnce) {
    const int id = Stone(2, 2);  // grades 1 and 2 name two different rows
    userData::SetMagicstoneUniqueId_toSlotKey(id, "0_0");
    Dialog_magicstones::Show("equip", 0);
    // The expected line is the stat name with its amount as a percentage, then a caption, then one
    // buff for each grade from 1 up to the stone's own, separated by commas.
    std::string expected =
        json::strUI(23) + " +" +
        tool::Set_yellow(tool::StrF1(userData::Get_item_stat("magicstone", id, "stat_amount") * 100)) +
        " % , " + json::strUI(464) + " : ";
    // Grade 0 brings no buff, so a stone of grade 2 has two.
    for (int g = 1; g <= 2; ++g) {
        const int row = json_magicstone::upgrade_id_grade(2, g);
        if (g > 1) expected += " , ";
        float v = json_unit_upgrade::upgrade_amount(row);
        // Increases of any type but "amount" are stored as fractions and shown as percentages, so
        // 0.1 is written as 10. The number then takes the place of "##" in the buff's name.
        if (json_unit_upgrade::increase_type(row) != "amount") v *= 100;
        expected += ui_path::Replace(json_unit_upgrade::name(row), "##", tool::Set_yellow(tool::StrF1(v)));
    }
    EXPECT_EQ(TextAt(kDialog + "item_equipped/slot_0/stat/t"), expected);
    EXPECT_EQ(TextAt(kDialog + "item_equipped/slot_0/t_name"), json_magicstone::name(2));
    EXPECT_EQ(TextAt(kDialog + "item_equipped/slot_1/t_name"), "");
    // The slot background belongs to the empty state: hidden behind a stone, shown where there is
    // none.
    EXPECT_FALSE(Shown(kDialog + "item_equipped/slot_0/thum/bg_slot"));
    EXPECT_TRUE(Shown(kDialog + "item_equipped/slot_1/thum/bg_slot"));
}

// Six free fire stones of one grade are one more than a merge takes. Setting stones aside moves
// the free number to four and then to five, on either side of the limit.
TEST_F(Magicstones, MergeModeListsEveryFreeStoneAndMergesFivesNotSetAside) {
    std::vector<int> fire;
    for (int i = 0; i < 6; ++i) fire.push_back(Stone(1, 1));
    userData::SetMagicstoneUniqueId_toSlotKey(Stone(1, 1), "0_0");
    const int ice = Stone(3, 0);
    Lobby_lifestone::Press_tap_tower();
    Lobby_lifestone_tower::Press_stone();
    ASSERT_TRUE(Dialog_magicstones::isShow());
    EXPECT_EQ(Dialog_magicstones::windowType, "merge");
    EXPECT_FALSE(Shown(kDialog + "item_equipped"));
    EXPECT_TRUE(Shown(kDialog + "btns/btn_mergeAll"));
    EXPECT_EQ(Rows().size(), 7u);  // six fire, one ice; the slotted stone is not listed

    Dialog_magicstones::Press_sorting();
    // Sorting regroups the same rows, so the attribute headers replace the grade headers.
    EXPECT_TRUE(Shown(kDialog + "items/viewport/content/fire"));
    EXPECT_FALSE(Shown(kDialog + "items/viewport/content/rare"));
    // Setting two aside leaves four: nothing merges.
    Dialog_magicstones::Press_magicstone(fire[0]);
    Dialog_magicstones::Press_magicstone(fire[1]);
    // activeSelf reads the lock's own switch, whether or not the parents around it are visible.
    EXPECT_TRUE(ui_path::At(Dialog_magicstones::pool_items[fire[0]].Get(), "lock")->activeSelf());
    EXPECT_FALSE(ui_path::At(Dialog_magicstones::pool_items[fire[2]].Get(), "lock")->activeSelf());
    Run(Dialog_magicstones::Press_mergeAll());
    EXPECT_TRUE(userData::HasMagicstone(fire[2]));
    // A second press on the same stone undoes the first. fire[0] stays set aside, so fire[1] to
    // fire[5] are the five that merge, and the loop below starts at 1.
    Dialog_magicstones::Press_magicstone(fire[1]);  // taken back: five again
    Run(Dialog_magicstones::Press_mergeAll());
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(userData::HasMagicstone(fire[static_cast<size_t>(i)])) << i;
    EXPECT_TRUE(userData::HasMagicstone(fire[0]));
    EXPECT_TRUE(userData::HasMagicstone(ice));
    int unique = 0;
    for (int id : userData::getMagicstoneUniqueIds_inMyItems())
        if (userData::Get_gradeId("magicstone", id) == 2) ++unique;
    // One stone of grade 2 for the five consumed; the slotted fire stone and the single ice stone
    // took no part.
    EXPECT_EQ(unique, 1);
}

// Compares a free stone of grade 0, which has no grade buffs to show, with a slotted one of grade
// 3, whose dismantle button is covered while it sits in a slot.
TEST_F(Magicstones, TheDetailShowsGradeStatAndTheSlotOverlay) {
    const int plain = Stone(1, 0);
    const int slotted = Stone(1, 3);
    userData::SetMagicstoneUniqueId_toSlotKey(slotted, "0_2");
    Dialog_magicstoneDetail::Show(plain);
    // Show takes the player's unique id, and stone_id then holds the sheet id, which is 1 for both
    // stones here.
    EXPECT_EQ(Dialog_magicstoneDetail::stone_id, 1);
    EXPECT_FALSE(Shown(kDetail + "stats_grade"));
    EXPECT_FALSE(Shown(kDetail + "btns/btn_dismantle/dis"));
    EXPECT_EQ(TextAt(kDetail + "stats/stat/t_name"), json::strUI(23));
    EXPECT_EQ(
        TextAt(kDetail + "stats/stat/t_value"),
        "+ " +
            tool::Set_yellow(tool::StrF1(userData::Get_item_stat("magicstone", plain, "stat_amount") * 100)) +
            " %");

    Dialog_magicstoneDetail::Show(slotted);
    EXPECT_TRUE(Shown(kDetail + "stats_grade"));
    EXPECT_TRUE(Shown(kDetail + "btns/btn_dismantle/dis"));
    EXPECT_EQ(TextAt(kDetail + "info/t_grade"), tool::SetColor_byGrade(3, tool::GetGradeName(3)));
    userData::SetEmpty_bySlotKey("0_2");
    // The dialog is shown again after the slot is emptied, so that the overlay is worked out from
    // the new slot state.
    Dialog_magicstoneDetail::Show(slotted);
    EXPECT_FALSE(Shown(kDetail + "btns/btn_dismantle/dis"));
    game.Press("canvas/ui_new/" + kDetail + "btns/btn_close");
    EXPECT_FALSE(Dialog_magicstoneDetail::isShow());
}

}  // namespace
