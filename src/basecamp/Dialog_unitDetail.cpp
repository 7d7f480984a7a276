/*
 * Draws the detail panel of one unit or life tower and wires its buttons to the actions. Show
 * stores the selected id and its kind in module state, and the drawing functions read both from
 * there, so the selection has to be set before SetUI runs. SetUI then fills the panel section by
 * section from the owned record and the json_unit sheet; life towers get no level row, grade
 * bonuses, part slots or deck button. Balances arrive later through a detached task, so the rest
 * of the panel does not wait for them.
 */
#include "basecamp/Dialog_unitDetail.h"

#include <fmt/format.h>

#include <algorithm>

#include <string>
#include <vector>

#include "basecamp/Dialog_deck.h"
#include "basecamp/Dialog_parts.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/GradeBuffList.h"
#include "basecamp/Hooks.h"
#include "basecamp/Part_slots.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/v_sprite.h"

namespace qm::Dialog_unitDetail {
namespace {

using namespace ui_path;

struct Panels {
    // exp points at the placement price row, whose numbered children SetUI_installPrice switches
    // on and off.
    engine::Ref<engine::GameObject> tr, resource, info, stats, part, btns, skill, exp, equipBadge;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.resource = At(window, "layout/resource");
    p.info = At(window, "layout/info");
    p.stats = At(window, "layout/stats");
    p.part = At(window, "layout/part");
    p.btns = At(window, "layout/btns");
    p.skill = At(window, "layout/stats_grade");
    p.exp = At(window, "layout/stats/install/price");
    p.equipBadge = At(window, "layout/info/icon/equip");
    Wire(window, "btn_close", Press_close);
    Wire(p.btns.Get(), "btn_close", Press_close);
    // A button handler cannot await, so the coroutine is started and detached; it goes on by
    // itself after the click returns.
    Wire(p.btns.Get(), "btn_levelup", [] { Press_levelup().Detach(); });
    Wire(window, "layout/btns/btn_gradeup", [] { Press_gradeup().Detach(); });
    Wire(p.btns.Get(), "btn_equip", Press_equip);
    // The slot number is captured by value because the loop variable is gone by the time a slot is
    // pressed.
    for (int s = 0; s < 4; ++s) Wire(p.part.Get(), std::to_string(s), [s] { Press_part(s); });
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_unitDetail", Find_panels);
}

bool isLifetower() {
    return window_type == "lifetower";
}

// The owned record shown; an empty record when it is not owned.
const userData::ItemStats& Record() {
    // Being static, it can be returned by reference. Callers then need no null check: every Stat
    // lookup in it gives 0, which hides the rows that need a positive value.
    static const userData::ItemStats none;
    userData::ItemStats* stats = isLifetower() ? userData::lifetower_stats(selected_unique_id)
                                               : userData::unit_stats(selected_unique_id);
    return stats ? *stats : none;
}

// A missing key counts as 0, the same as a stored 0, so callers cannot tell the two apart.
float Stat(const userData::ItemStats& stats, const char* key) {
    auto it = stats.find(key);
    return it == stats.end() ? 0.0f : tool::getFloatFromObject(it->second);
}

// One stat row: shown when its value is above 0, with its name and amount.
void Row(const char* row, bool shown, int nameText, const std::string& amount) {
    engine::GameObject* r = At(Get().stats.Get(), row);
    if (!r) return;
    // A hidden row keeps its old texts; they are written again when the row is next shown.
    r->SetActive(shown);
    if (!shown) return;
    SetText(r, "t_name", json::strUI(nameText));
    SetText(r, "t_amount", amount);
}

// Two unit ids use another label for the attack cool-down. The stat row and the level description
// both ask here, so they name the stat alike.
int CoolAtkText() {
    return selected_unique_id == 2 || selected_unique_id == 22 ? 7074 : 203;
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int unit_id) {
    Dialog_window::Open(
        tr(),
        [&] {
            selected_unique_id = unit_id;
            // Only two kinds are kept: a unit whose sheet type is "tower" also becomes "unit"
            // here, so code that must tell towers apart has to ask json_unit::type again.
            window_type = json_unit::type(unit_id) == "lifetower" ? "lifetower" : "unit";
        },
        SetUI);
}

void Hide() {
    tool::tshow("-------------------------------------------- Dialog unit detail hide");
    Dialog_window::Close(tr());
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void SetUI() {
    Panels& p = Get();
    // Without a window there is nothing to draw, and the life tower branch below dereferences tr.
    if (!p.tr) return;
    SetUI_name();
    SetUI_icon();
    SetUI_stats();
    SetUI_part();
    SetUI_btns();
    SetUI_grade();
    // The same window serves both kinds, so what one hides the other has to show again;
    // SetUI_level reactivates the level row for units.
    if (isLifetower()) {
        SetShown(p.tr.Get(), "layout/level", false);
        if (engine::GameObject* skill = engine::Find(*p.tr, "layout/skill")) skill->SetActive(false);
    } else {
        SetUI_level();
        SetUI_gradeBuff();
    }
    SetUI_targetType();
    SetUI_installPrice();
    // Detached, so the badge and the tutorial check below run without waiting for the balances.
    SetUI_resource().Detach();
    SetUI_equipBadge();
    if (!userData::Get_myPartIdsAll().empty()) basecamp_hooks::showTutorial(50);
}

void SetUI_name() {
    SetText(tr(), "layout/label/t", json::strUI(7021));
    // The deck button: puts the unit into a slot of the current deck.
    SetShown(Get().btns.Get(), "btn_equip", !isLifetower());
    SetText(Get().btns.Get(), "btn_equip/t", json::strUI(7020));
    SetText(Get().info.Get(), "t_name", json_unit::name(selected_unique_id));
    SetText(Get().info.Get(), "t_desc", json_unit::desc(selected_unique_id));
}

void SetUI_icon() {
    SetSprite(Get().info.Get(), "icon/sprite", "new/icon/unit/" + std::to_string(selected_unique_id));
}

void SetUI_stats() {
    const userData::ItemStats& stats = Record();
    SetUI_stats_hp(stats);
    SetUI_stats_atk(stats);
    SetUI_stats_atk_speed(stats);
    SetUI_stats_range(stats);
    SetUI_stats_critical_rate(stats);
    SetUI_stats_move_speed(stats);
    SetUI_stats_produce_life(stats);
    SetUI_stats_enemy_slow(stats);
}

// Unlike the other stats read from the record, hit points have no hiding rule: the row stays, and
// a missing or negative value is written as 0.
void SetUI_stats_hp(const userData::ItemStats& stats) {
    engine::GameObject* r = At(Get().stats.Get(), "hp");
    const float hp = Stat(stats, "hp");
    SetText(r, "t_name", json::strUI(21));
    SetText(r, "t_amount", tool::Set_yellow(tool::StrF1(hp > 0 ? hp : 0)));
}

void SetUI_stats_atk(const userData::ItemStats& stats) {
    const float atk = Stat(stats, "atk");
    Row("atk", atk > 0, 23, tool::Set_yellow(tool::StrF1(atk)));
}

void SetUI_stats_atk_speed(const userData::ItemStats& stats) {
    const float cool = Stat(stats, "cool_atk");
    // The log prints attacks per second, so the check also keeps it from dividing by 0. The row
    // shows the cool-down itself: 0.5 logs 2 but reads "1 / 0.5" and "s".
    if (cool > 0) tool::tshow("############### ATK SPEED : " + fmt::format("{}", 1.0f / cool));
    Row("atk_speed", cool > 0, CoolAtkText(), AttackSpeedText(cool));
}

void SetUI_stats_range(const userData::ItemStats& stats) {
    const float range = Stat(stats, "range");
    Row("range", range > 0, 212, tool::Set_yellow(tool::StrF1(range)));
    SetShown(Get().stats.Get(), "splash_radius", false);
}

void SetUI_stats_critical_rate(const userData::ItemStats& stats) {
    const float rate = Stat(stats, "critical_rate");
    // The rate is stored as a fraction: 0.05 is multiplied to 5 and followed by "%". Only the
    // number is highlighted.
    Row("critical_rate", rate > 0, 204, tool::Set_yellow(tool::StrF1(rate * 100)) + "%");
}

void SetUI_stats_move_speed(const userData::ItemStats&) {
    engine::GameObject* r = At(Get().stats.Get(), "move_speed");
    SetText(r, "t_name", json::strUI(7060));
    // The sheet type is asked as well because window_type is "unit" for towers too.
    const bool still = isLifetower() || json_unit::type(selected_unique_id) == "tower";
    SetText(r, "t_amount", MoveSpeedText(still));
}

std::string AttackSpeedText(float cool_atk) {
    return tool::Set_yellow("1 / " + fmt::format("{}", cool_atk)) + "s";
}

std::string MoveSpeedText(bool still) {
    return json::strUI(still ? 7062 : 7061);
}

void SetUI_stats_produce_life(const userData::ItemStats& stats) {
    const float life = Stat(stats, "produce_life");
    Row("produce_life", life > 0, 7011, tool::Set_yellow(tool::StrF1(life)));
}

void SetUI_stats_enemy_slow(const userData::ItemStats& stats) {
    const bool has = stats.contains("enemy_slow_amount");
    const float slow = has ? Stat(stats, "enemy_slow_amount") : 0.0f;
    Row("enemy_slow", has && slow > 0, 7086, tool::Set_yellow(tool::StrF1(slow * 100)) + "%");
}

void SetUI_part() {
    Panels& p = Get();
    // Part_slots works on the live slots, so a call while the window is closed, for example after
    // a part changed elsewhere, returns early.
    if (!p.part || !isShow()) return;  // redrawn when it opens
    if (isLifetower()) {
        p.part->SetActive(false);
        return;
    }
    p.part->SetActive(true);
    SetText(p.part.Get(), "t_name", json::strUI(7080));
    Part_slots::Each(*p.part, selected_unique_id, [](engine::GameObject& slot, int u) {
        // A negative u means the slot holds no part and must not reach part_stats. An empty record
        // is drawn as an empty slot too.
        const userData::ItemStats* part = u >= 0 ? &userData::part_stats(u) : nullptr;
        // Cleared before the branch, so neither an empty nor a filled slot keeps a level text from
        // an earlier draw.
        SetText(&slot, "t_level", "");
        if (!part || part->empty()) {
            SetShown(&slot, "icon", false);
            Part_slots::Draw_empty(slot);
            return;
        }
        SetShown(&slot, "icon", true);
        // A part without a valid id gets the transparent sprite, so the icon does not keep the
        // picture of the part drawn before.
        const int partId = userData::Get_partId(u);
        if (auto* icon = ui_path::ImageAt(&slot, "icon"))
            icon->SetSprite(partId >= 0 ? v::sprites("icon_part_" + std::to_string(partId))
                                        : v::getSprite_trans());
        Part_slots::Draw_stat(slot, *part, u);
    });
}

void SetUI_grade() {
    engine::GameObject* info = Get().info.Get();
    const bool owned =
        isLifetower() ? userData::HasLifeTower(selected_unique_id) : userData::HasUnit(selected_unique_id);
    // The grade comes from the owned record, so an item that is not owned has its grade marks
    // hidden and the function stops before reading one.
    if (!owned) {
        SetShown(info, "grade", false);
        SetShown(info, "icon/grade", false);
        return;
    }
    const int grade = userData::Get_gradeId(window_type, selected_unique_id);
    SetShown(info, "icon/grade", true);
    SetImageColor(info, "icon/grade", tool::GetGradeColor(grade));
    SetText(info, "t_grade", tool::SetColor_byGrade(grade, tool::GetGradeName(grade)));
}

void SetUI_level() {
    engine::GameObject* level = At(tr(), "layout/level");
    if (!level) return;
    level->SetActive(true);
    const int levelId = userData::Get_levelId("unit", selected_unique_id);
    // Levels are stored from 0 but shown from 1, so both numbers get 1 added: level id 0 with a
    // maximum of 9 reads "1 / 10".
    SetText(level, "t_name",
            json::strUI(201) + ". " + tool::Set_yellow(tool::StrN(levelId + 1)) + " / " +
                tool::StrN(json_unit::levelId_max(selected_unique_id) + 1));
    const std::string key = json_unit::level_reward_type(selected_unique_id);
    // A reward key without a case below keeps its raw name as the label.
    std::string label = key;
    if (key == "atk")
        label = json::strUI(23);
    else if (key == "hp")
        label = json::strUI(21);
    else if (key == "cool_atk")
        label = json::strUI(CoolAtkText());
    else if (key == "critical_rate")
        label = json::strUI(204);
    else if (key == "produce_life")
        label = json::strUI(7011);
    else if (key == "produce_gem")
        label = json::strUI(7075);
    else if (key == "range")
        label = json::strUI(212);
    // The sheet text carries two placeholders: "$$" becomes the label in brackets and upper case,
    // such as "[RANGE]", and "##" the gain per level as a percentage, so 0.1 is written from 10.
    std::string desc = Replace(json::strUI(7063), "$$", tool::ToUpper("[" + label + "]"));
    desc = Replace(desc, "##", tool::StrF1(json_unit::level_reward_amount(selected_unique_id) * 100) + "%");
    SetText(level, "t_desc", desc);
}

void SetUI_gradeBuff() {
    const int grade = userData::Get_gradeId("unit", selected_unique_id);
    GradeBuffList::Counts counts;
    // Bonuses add up over the grades: grade 3 counts the upgrades of grades 1, 2 and 3, while
    // grade 0 or below counts none.
    for (int g = 1; g <= grade; ++g)
        GradeBuffList::Add(counts, json_unit::upgrade_id_grade(selected_unique_id, g), 1);
    GradeBuffList::Draw(Get().skill.Get(), grade, counts, false);
}

void SetUI_targetType() {
    engine::GameObject* row = At(Get().stats.Get(), "target_type");
    if (!row) return;
    const std::string t = json_unit::target_type(selected_unique_id);
    if (t.empty()) {
        row->SetActive(false);
        return;
    }
    row->SetActive(true);
    SetText(row, "t_name", json::strUI(7058));
    // An unknown target type is shown by its own key; "both" joins the ground and air texts with a
    // comma.
    std::string value = t;
    if (t == "both")
        value = json::strUI(7078) + ", " + json::strUI(7079);
    else if (t == "ground")
        value = json::strUI(7078);
    else if (t == "air")
        value = json::strUI(7079);
    SetText(row, "t_amount", tool::Set_yellow(tool::ToUpper(value)));
}

void SetUI_installPrice() {
    SetText(Get().stats.Get(), "install/t_name", json::strUI(7059));
    const int price = json_unit::price_spawn(selected_unique_id);
    // The price is drawn as marks, children "0" to "9": a price of 3 shows 0, 1 and 2. A price
    // above 10 still shows ten, and 0 shows none.
    for (int i = 0; i < 10; ++i) SetShown(Get().exp.Get(), std::to_string(i), i < price);
}

// The balances are read one after the other, each text changing when its value arrives; a failed
// read leaves the old text and goes on to the next. The loop's reference stays valid across the
// waits because resource_names lives as long as the program.
engine::Task<void> SetUI_resource() {
    for (const std::string& key : resource_names) {
        const std::optional<int> balance = co_await Resource::getValue(key);
        if (!balance) continue;  // the read logged why
        SetText(Get().resource.Get(), key + "/t_value", tool::StrN(*balance));
    }
}

void SetUI_equipBadge() {
    if (engine::GameObject* badge = Get().equipBadge.Get())
        badge->SetActive(!isLifetower() && userData::Is_equipped_unit(selected_unique_id));
}

void Press_close() {
    Hide();
}

void Press_part(int slot_id) {
    Dialog_parts::Show(selected_unique_id, slot_id);
}

void Press_equip() {
    Dialog_deck::Show(selected_unique_id);
}

}  // namespace qm::Dialog_unitDetail
