/*
 * Fills one reusable panel for the unit in selected_unit_id, mixing fixed sheet data with the
 * player's owned record. Show stores the unit, opens the layout, runs the SetUI steps and slows
 * the game; Hide reverses the layout and the speed. Each step reads selected_unit_id itself and
 * depends on no other step, so a missing section or record stops only the part that needs it.
 * Because the panel is reused, steps that hide a row for one unit must show it again for the next.
 */
#include "battle/Dialog_unitDetail_ingame.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Part_slots.h"
#include "battle/Battle_deck.h"
#include "core/Timespeed.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/ItemManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/v_sprite.h"
#include "tsl/ordered_map.h"

namespace qm::Dialog_unitDetail_ingame {

namespace {

// The price row has one child object per pip, named "0" to "9".
constexpr int kPricePips = 10;

engine::Ref<engine::GameObject> panel;
// Section roots that later paths start from. Each may be empty if the scene lacks that section,
// and At then yields null.
engine::Ref<engine::GameObject> trResource, trInfo, trStats, trParts, trBtns, trSkill, trExp;
// Kept apart from the panel, so isShow() answers without looking at the scene.
bool shown = false;
const engine::StartValues startValues{panel,  trResource, trInfo, trStats, trParts,
                                      trBtns, trSkill,    trExp,  shown};

// Accepts an empty root and returns null for it. The helpers below accept null in turn, so calls
// can be nested without a check at each level.
engine::GameObject* At(const engine::Ref<engine::GameObject>& root, std::string_view path) {
    return root ? engine::Get(*root, path) : nullptr;
}

void SetActive(engine::GameObject* o, bool b) {
    if (o) o->SetActive(b);
}

engine::ui::Text* TextOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* t = TextOf(o)) tool::SetLabel(*t, text);
}

// Replaces the first occurrence only; a second marker of the same kind would stay in the text.
void Replace(std::string& text, std::string_view what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

void Wire(engine::GameObject* o, void (*action)()) {
    if (auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr) b->onClick().AddListener(action);
}

// Finds the panel and its sections once (again after a scene rebuild), hides the panel and
// its balances and wires the three controls.
void SetUp() {
    // Leaving early for a live panel keeps its listeners single; wired twice, one press of
    // btn_rotate would turn the unit two times.
    if (panel) return;
    engine::GameObject* ui = v::trUI_new();
    engine::GameObject* p = ui ? engine::Get(*ui, "window/dialog_unitDetail_ingame") : nullptr;
    if (!p) return;
    panel = p;
    trResource = engine::Get(*p, "layout/resource");
    trInfo = engine::Get(*p, "layout/info");
    trStats = engine::Get(*p, "layout/stats");
    trParts = engine::Get(*p, "layout/part");
    trBtns = engine::Get(*p, "layout/btns");
    trSkill = engine::Get(*p, "layout/stats_grade");
    trExp = engine::Get(*p, "layout/stats/install/price");
    // A newly found panel starts closed, whatever was open before the scene was rebuilt.
    shown = false;
    tool::HideLayout(*p);
    SetActive(trResource.Get(), false);
    Wire(engine::Get(*p, "btn_close"), Press_close);
    Wire(At(trBtns, "btn_close"), Press_close);
    Wire(At(trBtns, "btn_rotate"), Press_rotate);
}

// A value of the unit's saved record as a float (0 when missing or not a number).
float Stat(const userData::ItemStats& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? 0.0f : tool::getFloatFromObject(it->second);
}

// One stat row's name and value.
void Row(const char* row, int nameId, const std::string& amount) {
    engine::GameObject* r = At(trStats, row);
    if (!r) return;
    SetText(engine::Get(*r, "t_name"), json::strUI(nameId));
    SetText(engine::Get(*r, "t_amount"), amount);
}

// A stat row shown only when `show`, and filled then.
void RowIf(const char* row, bool show, int nameId, const std::string& amount) {
    SetActive(At(trStats, row), show);
    if (show) Row(row, nameId, amount);
}

// Units 2 and 22 carry a different label for this stat. The stat row and the level text both ask
// here, so they name it alike.
int AttackSpeedTextId(int id) {
    return id == 2 || id == 22 ? 7074 : 203;
}

// This row has no hidden state: a missing or negative value is drawn as 0.
void SetUI_stats_hp(const userData::ItemStats& r) {
    const float v = Stat(r, "hp");
    Row("hp", 21, tool::Set_yellow(tool::StrF1(v > 0 ? v : 0.0f)));
}
// Stat gives 0 for a missing key, so the test for a positive value also hides the row of a unit
// that lacks the stat. The other RowIf steps rely on the same.
void SetUI_stats_produce_life(const userData::ItemStats& r) {
    const float v = Stat(r, "produce_life");
    RowIf("produce_life", v > 0, 7011, tool::Set_yellow(tool::StrF1(v)));
}
void SetUI_stats_atk(const userData::ItemStats& r) {
    const float v = Stat(r, "atk");
    RowIf("atk", v > 0, 23, tool::Set_yellow(tool::StrF1(v)));
}
// The record key is "cool_atk" but the row is named "atk_speed"; the text comes from the shared
// AttackSpeedText, not from the plain number format.
void SetUI_stats_atk_speed(const userData::ItemStats& r) {
    const float v = Stat(r, "cool_atk");
    RowIf("atk_speed", v > 0, AttackSpeedTextId(selected_unit_id), Dialog_unitDetail::AttackSpeedText(v));
}
void SetUI_stats_range(const userData::ItemStats& r) {
    const float v = Stat(r, "range");
    RowIf("range", v > 0, 212, tool::Set_yellow(tool::StrF1(v)));
    // Hidden for each unit, since no step here fills it.
    SetActive(At(trStats, "splash_radius"), false);
}
void SetUI_stats_critical_rate(const userData::ItemStats& r) {
    const float v = Stat(r, "critical_rate");
    // The record holds a fraction: 0.25 is shown as 25 percent. The sign is appended after the
    // yellow part and so stays outside it.
    RowIf("critical_rate", v > 0, 204, tool::Set_yellow(tool::StrF1(v * 100.0f)) + "%");
}
// Depends on the unit's type and not on the record, which is why the parameter has no name.
void SetUI_stats_move_speed(const userData::ItemStats&) {
    Row("move_speed", 7060, Dialog_unitDetail::MoveSpeedText(json_unit::type(selected_unit_id) == "tower"));
}
void SetUI_stats_enemy_slow(const userData::ItemStats& r) {
    const bool has = r.count("enemy_slow_amount") > 0;
    const float v = Stat(r, "enemy_slow_amount");
    RowIf("enemy_slow", has && v > 0, 7086, tool::Set_yellow(tool::StrF1(v * 100.0f)) + "%");
}

// The label of a stat key in the level row.
std::string StatLabel(const std::string& key) {
    if (key == "atk") return json::strUI(23);
    if (key == "hp") return json::strUI(21);
    if (key == "cool_atk") return json::strUI(AttackSpeedTextId(selected_unit_id));
    if (key == "critical_rate") return json::strUI(204);
    if (key == "produce_life") return json::strUI(7011);
    if (key == "produce_gem") return json::strUI(7075);
    if (key == "range") return json::strUI(212);
    return key;
}

// The owned record of the unit shown; null (and an error line) for a unit not owned, which
// the deck never holds.
const userData::ItemStats* Record() {
    try {
        // Points into data held elsewhere. The callers use it within one draw and do not keep it.
        return &ItemManager::get_default_stats(selected_unit_id);
    } catch (const std::out_of_range&) {
        engine::LogError(fmt::format("Unit panel: unit {} is not owned", selected_unit_id));
        return nullptr;
    }
}

void SetImageColor(engine::GameObject* o, engine::Color c) {
    if (auto* img = o ? o->GetComponent<engine::ui::Image>() : nullptr) img->SetColor(c);
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

void Show(int unit_id) {
    // Must come before ShowLayout: the first SetUp hides the panel and would otherwise close it
    // again.
    SetUp();
    // Set before SetUI, whose steps take the unit from here.
    selected_unit_id = unit_id;
    if (panel) tool::ShowLayout(*panel);
    SetUI();
    Timespeed::Set_slow();
    shown = true;
}

bool isShow() {
    return shown;
}

// Does not test shown, so the speed is restored on each call, even when the panel was not open.
void Hide() {
    SetUp();
    if (panel) tool::HideLayout(*panel);
    Timespeed::Set_restore();
    shown = false;
}

void Press_close() {
    Hide();
}

void Press_rotate() {
    // The same test decides in SetUI_btns whether the button is visible.
    if (!json_unit::Has_direction(selected_unit_id)) return;
    Battle_deck::SetRotate(selected_unit_id);
    // The redraw makes SetUI_icon read the new facing.
    SetUI();
    tool::tshow(":: ROTATE");
}

void SetUI() {
    SetUI_name();
    SetUI_icon();
    SetUI_stats();
    SetUI_part();
    SetUI_btns();
    SetUI_grade();
    SetUI_level();
    SetUI_gradeBuff();
    SetUI_installPrice();
    SetUI_targetType();
}

// Name and description come from the sheet, so they are drawn even for a unit without an owned
// record.
void SetUI_name() {
    SetText(At(trInfo, "t_name"), json_unit::name(selected_unit_id));
    SetText(At(trInfo, "t_desc"), json_unit::desc(selected_unit_id));
}

void SetUI_icon() {
    std::string path = "new/icon/unit/" + std::to_string(selected_unit_id);
    // A turned unit has its own sprite: unit 7 facing "down" uses "new/icon/unit/7_down". Other
    // facing values, and units without a direction, use the plain path.
    if (json_unit::Has_direction(selected_unit_id)) {
        // The facing belongs to the deck slot, so the unit is first mapped to its slot.
        const std::string dir = Battle_deck::unitDir(Battle_deck::slot_id(selected_unit_id));
        if (dir == "right" || dir == "down" || dir == "left") path += "_" + dir;
    }
    if (auto* img = At(trInfo, "icon/sprite") ? At(trInfo, "icon/sprite")->GetComponent<engine::ui::Image>()
                                              : nullptr)
        img->SetSprite(path);
}

void SetUI_stats() {
    const userData::ItemStats* record = Record();
    // Without a record the rows keep what they showed before.
    if (!record) return;
    const userData::ItemStats& r = *record;
    SetUI_stats_hp(r);
    SetUI_stats_produce_life(r);
    SetUI_stats_atk(r);
    SetUI_stats_atk_speed(r);
    SetUI_stats_range(r);
    SetUI_stats_critical_rate(r);
    SetUI_stats_move_speed(r);
    SetUI_stats_enemy_slow(r);
}

void SetUI_part() {
    if (!trParts) return;
    SetText(At(trParts, "t_name"), json::strUI(7080));
    // The callback runs per slot with the id of the part in it; a negative id means the slot is
    // empty.
    Part_slots::Each(*trParts, selected_unit_id, [](engine::GameObject& slot, int u) {
        // Get_partId is asked only for ids from 0 up. A negative answer from it is treated as an
        // empty slot too.
        const int p = u >= 0 ? userData::Get_partId(u) : -1;
        engine::GameObject* icon = engine::Get(slot, "icon");
        auto* iconImg = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
        if (p < 0) {
            // The old sprite is replaced as well as hidden, so the previous unit's part does not
            // linger in the slot.
            if (iconImg) iconImg->SetSprite(v::getSprite_trans());
            SetActive(icon, false);
            Part_slots::Draw_empty(slot);
            return;
        }
        // Undoes the hiding that an earlier empty draw of this slot may have done.
        SetActive(icon, true);
        if (iconImg) iconImg->SetSprite("new/icon/part/" + std::to_string(p));
        Part_slots::Draw_stat(slot, userData::Get_item_stats("part", u), u);
        // Level ids count from 0: id 0 is shown as "Lv.1".
        SetText(engine::Get(slot, "t_level"), "Lv." + std::to_string(userData::Get_levelId("part", u) + 1));
        tool::tshow("------------------- part id : " + std::to_string(p));
    });
}

void SetUI_btns() {
    SetActive(At(trBtns, "btn_rotate"), json_unit::Has_direction(selected_unit_id));
}

void SetUI_grade() {
    // A unit that is not owned has no grade to show, so both marks go.
    if (!userData::HasUnit(selected_unit_id)) {
        SetActive(At(trInfo, "grade"), false);
        SetActive(At(trInfo, "icon/grade"), false);
        return;
    }
    engine::GameObject* mark = At(trInfo, "icon/grade");
    // An earlier unit may have hidden the mark.
    SetActive(mark, true);
    SetImageColor(mark, tool::GetGradeColor(userData::Get_gradeId("unit", selected_unit_id)));
}

void SetUI_level() {
    engine::GameObject* ui = panel.Get();
    const userData::ItemStats* record = Record();
    if (!ui || !record) return;
    const userData::ItemStats& r = *record;
    auto level = r.find("level_id");
    // A record without a level counts as level id 0. Both numbers are shown one higher: id 4 with
    // a highest id of 9 reads "5 / 10".
    const int levelId = level != r.end() ? level->second.AsInt() : 0;
    SetText(engine::Get(*ui, "layout/level/t_name"),
            json::strUI(201) + "." + tool::Set_yellow(tool::StrN(levelId + 1)) + " / " +
                tool::StrN(json_unit::levelId_max(selected_unit_id) + 1));
    // The sheet text carries two markers: $$ takes the name of the stat a level raises, ## the
    // raise as a percentage, so 0.05 becomes 5 percent.
    std::string desc = json::strUI(7063);
    Replace(desc, "$$", "[" + tool::ToUpper(StatLabel(json_unit::level_reward_type(selected_unit_id))) + "]");
    Replace(desc, "##", tool::StrF1(json_unit::level_reward_amount(selected_unit_id) * 100.0f) + "%");
    SetText(engine::Get(*ui, "layout/level/t_desc"), desc);
}

void SetUI_gradeBuff() {
    if (!trSkill) return;
    const int grade = userData::Get_gradeId("unit", selected_unit_id);
    // Several grades may name the same upgrade row; they are merged into one line. If grades 1, 2
    // and 3 name rows 5, 7 and 5, the map holds 5 twice and 7 once, in that order, because it
    // keeps the order of insertion.
    tsl::ordered_map<int, int> counts;  // upgrade row -> grades that name it
    for (int g = 1; g <= grade; ++g) counts[json_unit::upgrade_id_grade(selected_unit_id, g)] += 1;
    // At grade 0 the loop adds nothing and the whole section is hidden.
    trSkill->SetActive(!counts.empty());
    engine::GameObject* amountObj = engine::Get(*trSkill, "t_amount");
    std::string lines;
    SetText(engine::Get(*trSkill, "t_name"), tool::SetColor_byGrade(grade, tool::GetGradeName(grade)) +
                                                 tool::Set_gray(" / ") + json::strUI(464));
    for (const auto& [id, n] : counts) {
        const float a = json_unit_upgrade::upgrade_amount(id);
        // Repeated grades add up and do not compound: a "rate" of 0.1 named twice gives 0.2, shown
        // as 20. Other types are shown as the plain total.
        const float total = a * static_cast<float>(n);
        std::string line = json_unit_upgrade::name(id);
        Replace(line, "##",
                tool::Set_yellow(json_unit_upgrade::increase_type(id) == "rate" ? tool::StrF1(total * 100.0f)
                                                                                : tool::StrF0(total)));
        // The break goes between lines only, so the text neither starts nor ends with an empty
        // one.
        if (!lines.empty()) lines += "\n";
        lines += line;
    }
    SetText(amountObj, lines);
    // A single bonus line has the heading centred beside it; with two or more the heading moves to
    // the top.
    if (auto* t = TextOf(engine::Get(*trSkill, "t_name")))
        t->SetAlignment(counts.size() < 2 ? engine::ui::Text::Anchor::MiddleLeft
                                          : engine::ui::Text::Anchor::UpperLeft);
}

void SetUI_installPrice() {
    SetText(At(trStats, "install/t_name"), json::strUI(7059));
    const int price = json_unit::price_spawn(selected_unit_id);
    // A price of 3 lights pips 0, 1 and 2. A price above 10 lights all ten, and 0 or less lights
    // none.
    for (int i = 0; i < kPricePips; ++i) SetActive(At(trExp, std::to_string(i)), i < price);
}

void SetUI_targetType() {
    const std::string t = json_unit::target_type(selected_unit_id);
    engine::GameObject* row = At(trStats, "target_type");
    // No target type means the row has nothing to say. The row is shown again below for the next
    // unit that has one.
    if (t.empty()) {
        SetActive(row, false);
        return;
    }
    SetActive(row, true);
    if (!row) return;
    SetText(engine::Get(*row, "t_name"), json::strUI(7058));
    // Only "ground" and "air" stand alone; other values are listed as both.
    std::string value;
    if (t == "ground")
        value = json::strUI(7078);
    else if (t == "air")
        value = json::strUI(7079);
    else
        value = json::strUI(7078) + ", " + json::strUI(7079);
    SetText(engine::Get(*row, "t_amount"), tool::Set_yellow(value));
    engine::LogInfo("---------- target type : " + (t == "both" ? std::string("air, ground") : t));
}

}  // namespace qm::Dialog_unitDetail_ingame
