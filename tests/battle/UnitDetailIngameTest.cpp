/*
 * Checks the in-battle unit detail dialog by writing a unit's saved record, opening the dialog,
 * and reading texts and visibility back from the UI tree. The fixture gives the player five units
 * first; a test then edits entries of userData::data_myItems and calls Show, which draws the rows
 * from them. Calling Show while the dialog is open redraws it, so tests go from one unit or record
 * to the next without hiding it. The dialog, the saved data, the device overrides and the time
 * scale are reached through static calls, so a change stays in force until something sets it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Dialog_unitDetail_ingame.h"
#include "battle/TowerWorld.h"
#include "core/Timespeed.h"
#include "core/tool.h"
#include "engine/Time.h"
#include "engine/device/Device.h"
#include "game/Ingame.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

using namespace qm;

namespace qmtest {
namespace {

constexpr const char* kPanel = "window/dialog_unitDetail_ingame/layout/";

// Unit 0's grades 1 to 3 name the rows 904, 904 and 903 (atk 10 %, atk 10 %, atk +5).
void Patch(nlohmann::json& data) {
    SetSheetCells(data, "unit", 0,
                  {{"grade_1", "upgrade_904"}, {"grade_2", "upgrade_904"}, {"grade_3", "upgrade_903"}});
}

// Patch goes to the base constructor, so the sheet edit is handed over before the constructor body
// stores the units.
class UnitDetailIngame : public TowerWorld {
  protected:
    UnitDetailIngame() : TowerWorld(Patch) {
        // These are the ids the tests open; a test that shows another unit has to add its id here.
        for (int id : {0, 1, 6, 10, 16}) Own(id);
    }
    // Overwrites the saved record of the unit and returns a reference into the saved data, so
    // later edits through it reach the dialog at the next Show.
    static Dict& Own(int id) {
        Dict r = {{"id", Value(id)}, {"level_id", Value(0)}, {"grade_id", Value(0)}};
        for (auto& [k, v] : StatRecord(120, 30, 0.5f)) r[k] = v;
        // The key is removed rather than set to 0, while the critical rate stays present as 0. The
        // two hidden rows thus cover both cases: no entry, and an entry of zero.
        r.erase("enemy_slow_amount");
        r["critical_rate"] = Value(0.0f);
        // A slot holding -1 has no part in it; the panel shows "-" as the type of such a slot.
        for (int s = 0; s < 5; ++s) r["part_slot_" + std::to_string(s)] = Value(-1);
        return userData::data_myItems["unit"][id] = r;
    }
    std::string Text(const std::string& path) { return TextAt(kPanel + path); }
    bool Active(const std::string& path) { return ActiveAt(kPanel + path); }
    void TearDown() override {
        if (Dialog_unitDetail_ingame::isShow()) Dialog_unitDetail_ingame::Hide();
    }
};

TEST_F(UnitDetailIngame, StatRowsShowTheSavedRecord) {
    Dialog_unitDetail_ingame::Show(0);
    EXPECT_TRUE(ActiveAt("window/dialog_unitDetail_ingame"));
    EXPECT_FALSE(Active("resource")) << "no balances in battle";
    EXPECT_EQ(Text("info/t_name"), json::strUI(10000));
    EXPECT_EQ(Text("stats/hp/t_name"), json::strUI(21));
    EXPECT_EQ(Text("stats/hp/t_amount"), tool::Set_yellow("120"));
    // The highlight wraps the number only, so the unit "s" is appended outside the yellow markup.
    EXPECT_EQ(Text("stats/atk_speed/t_amount"), tool::Set_yellow("1 / 0.5") + "s");
    EXPECT_FALSE(Active("stats/critical_rate")) << "a critical rate of 0";
    EXPECT_FALSE(Active("stats/enemy_slow")) << "no slow in the record";
    EXPECT_FALSE(Active("stats/splash_radius"));
    EXPECT_EQ(Text("stats/move_speed/t_amount"), json::strUI(7062)) << "a tower, not highlighted";

    userData::data_myItems["unit"][1]["critical_rate"] = Value(0.1f);
    Dialog_unitDetail_ingame::Show(1);
    EXPECT_TRUE(Active("stats/critical_rate"));
    // The record keeps the rate as a fraction: 0.1 is shown as 10, with the per cent sign outside
    // the highlight.
    EXPECT_EQ(Text("stats/critical_rate/t_amount"), tool::Set_yellow("10") + "%");
    // Of the ten price marks, 0 to 3 are on and 4 to 9 are off, which stands for a price of 4 for
    // unit 1.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Active("stats/install/price/" + std::to_string(i)), i < 4) << i;
}

// Regression: the battle panel wrote the cool-down with the device's decimal comma, where the
// lobby panel writes the invariant point.
TEST_F(UnitDetailIngame, NumbersReadAsInTheLobbyPanelWhateverTheDeviceCulture) {
    userData::data_myItems["unit"][0]["cool_atk"] = Value(1.25f);
    // The whole override set is kept and put back at the end. The checks in between are EXPECTs,
    // which do not leave the test, so a failed one still reaches the restore.
    const engine::DeviceOverrides before = engine::Device::overrides();
    for (const char* locale : {"en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        engine::DeviceOverrides d = engine::Device::overrides();
        d.language = locale;
        engine::Device::SetOverrides(d);
        Dialog_unitDetail_ingame::Show(0);
        EXPECT_EQ(Text("stats/atk_speed/t_amount"), tool::Set_yellow("1 / 1.25") + "s");
    }
    engine::Device::SetOverrides(before);
}

TEST_F(UnitDetailIngame, LevelGradeBonusesAndParts) {
    // The part is stored under key 5 although its own id is 1. The unit's slot refers to the key,
    // so the two differ on purpose to show which one is looked up.
    userData::data_myItems["part"][5] = {{"id", Value(1)},
                                         {"stat_type", Value("atk")},
                                         {"stat_amount", Value(0.5f)},
                                         {"grade_id", Value(2)},
                                         {"level_id", Value(2)}};
    Dict& unit = userData::data_myItems["unit"][0];
    unit["part_slot_0"] = Value(5);
    // Grade 3 takes in the rows of grades 1 to 3: 904 twice gives 10 + 10 = 20 per cent, and 903
    // once gives 5.
    unit["grade_id"] = Value(3);
    Dialog_unitDetail_ingame::Show(0);

    EXPECT_EQ(Text("level/t_name"), json::strUI(201) + "." + tool::Set_yellow("1") + " / 20");
    // Levels count from 0 in the record and from 1 on screen, so level_id 2 reads Lv.3 and the
    // unit's level_id 0 reads 1.
    EXPECT_EQ(Text("part/0/t_level"), "Lv.3");
    EXPECT_EQ(Text("part/0/t_type"), "ATK");
    EXPECT_EQ(Text("part/0/t_amount"), "+0.5");
    EXPECT_EQ(Text("part/1/t_type"), "-");
    EXPECT_EQ(Text("part/1/t_level"), "");
    EXPECT_TRUE(Active("part/2"));
    EXPECT_FALSE(Active("part/3")) << "unit 0 has three part slots";
    EXPECT_FALSE(Active("part/4"));

    EXPECT_TRUE(Active("stats_grade"));
    std::string first = json_unit_upgrade::name(904), second = json_unit_upgrade::name(903);
    // The sheet's name has to contain "##": without it find returns npos and replace throws
    // std::out_of_range.
    first.replace(first.find("##"), 2, tool::Set_yellow("20"));
    second.replace(second.find("##"), 2, tool::Set_yellow("5"));
    EXPECT_EQ(Text("stats_grade/t_amount"), first + "\n" + second) << "a row counted per grade that names it";

    // The second Show must also clear what the first one wrote, so the text is checked as well as
    // the visibility.
    unit["grade_id"] = Value(0);
    Dialog_unitDetail_ingame::Show(0);
    EXPECT_FALSE(Active("stats_grade"));
    EXPECT_EQ(Text("stats_grade/t_amount"), "");
}

TEST_F(UnitDetailIngame, TargetTypeAndRotateButton) {
    const struct {
        int id;
        bool rotate;
        const char* target;  // "" for a hidden row
    } cases[] = {{10, false, ""}, {0, false, "both"}, {6, false, "ground"}, {16, true, "ground"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Dialog_unitDetail_ingame::Show(c.id);
        EXPECT_EQ(Active("btns/btn_rotate"), c.rotate);
        // Copied into a std::string so that the comparisons below look at the characters and not
        // at pointer values.
        const std::string target = c.target;
        EXPECT_EQ(Active("stats/target_type"), !target.empty());
        if (target == "both") {
            EXPECT_EQ(Text("stats/target_type/t_amount"),
                      tool::Set_yellow(json::strUI(7078) + ", " + json::strUI(7079)));
        } else if (target == "ground") {
            EXPECT_EQ(Text("stats/target_type/t_amount"), tool::Set_yellow(json::strUI(7078)));
        }
    }
}

TEST_F(UnitDetailIngame, TheGameRunsSlowWhileOpen) {
    v::trSystem()->AddComponent<Timespeed>();
    game.WaitFrames(2);
    Timespeed::Set_2x();
    game.WaitReal(1);
    // An ASSERT, because the return to 2 at the end proves nothing if the speed never got there in
    // the first place.
    ASSERT_NEAR(engine::Time::timeScale(), 2, 1e-6);
    Dialog_unitDetail_ingame::Show(0);
    game.WaitReal(1);
    EXPECT_TRUE(Dialog_unitDetail_ingame::isShow());
    EXPECT_NEAR(engine::Time::timeScale(), 0.1, 1e-6);
    Dialog_unitDetail_ingame::Press_close();
    game.WaitReal(1);
    EXPECT_FALSE(Dialog_unitDetail_ingame::isShow());
    EXPECT_FALSE(ActiveAt("window/dialog_unitDetail_ingame"));
    EXPECT_NEAR(engine::Time::timeScale(), 2, 1e-6) << "the speed chosen last";
}

}  // namespace
}  // namespace qmtest
