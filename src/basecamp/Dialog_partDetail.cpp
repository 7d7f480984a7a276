/*
 * Draws one part in a read-only window, working from its unique id and the table id found through
 * it. Grade, level and stat amount come from the player's records, while name, stat type, level
 * cap and grade buffs come from the part sheet. Show does the drawing in one pass, and Hide closes
 * the window through Dialog_window. The entry points fetch the panels through Get, so no separate
 * setup call is needed.
 */
#include "basecamp/Dialog_partDetail.h"

#include <utility>

#include "basecamp/Dialog_window.h"
#include "basecamp/GradeBuffList.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_part.h"

namespace qm::Dialog_partDetail {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, info, skill, btns, equipBadge;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.info = At(window, "layout/info");
    p.skill = At(window, "layout/stats_grade");
    p.btns = At(window, "layout/btns");
    p.equipBadge = At(p.info.Get(), "icon/equip");
    Wire(window, "btn_close", Press_close);
    Wire(p.btns.Get(), "btn_close", Press_close);
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_partDetail", Find_panels);
}

// Looks the per-level reward type up in a short table and falls back to the key in capitals, so a
// type without an entry still reads as something: "atk" gives text 23, an unlisted "foo" goes on
// as "FOO".
std::string LevelLabel(const std::string& type) {
    static const std::pair<const char*, int> texts[] = {{"atk", 23},
                                                        {"hp", 21},
                                                        {"cool_atk", 203},
                                                        {"critical_rate", 204},
                                                        {"produce_life", 7011},
                                                        {"produce_gem", 7075},
                                                        {"range", 212},
                                                        {"enemy_slow_amount", 7086}};
    for (const auto& [key, text] : texts)
        if (type == key) return json::strUI(text);
    return tool::ToUpper(type);
}

}  // namespace

// This table is separate from the one in LevelLabel, so a new type may need an entry in both:
// "cool_atk" has a label there but gives an empty string here.
std::string StatLabel(const std::string& statType) {
    static const std::pair<const char*, int> texts[] = {
        {"atk", 23}, {"critical_rate", 204}, {"enemy_slow_amount", 7086},
        {"hp", 21},  {"range", 212},         {"produce_life", 7011}};
    for (const auto& [key, text] : texts)
        if (statType == key) return json::strUI(text);
    return "";
}

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int _unique_id) {
    Panels& p = Get();
    // Without a window the stored ids stay as they were, since this return comes before they are
    // set.
    if (!p.tr) return;
    unique_id = _unique_id;
    part_id = userData::Get_partId(unique_id);
    tool::tshow("--------------- UNIQUE ID : " + std::to_string(unique_id) + " / " + std::to_string(part_id));
    tool::ShowLayout(*p.tr);
    const int grade = userData::Get_gradeId("part", unique_id);
    SetText(p.tr.Get(), "layout/label/t", json::strUI(7080));
    SetSprite(p.info.Get(), "icon/sprite", "new/icon/part/" + std::to_string(part_id));
    SetImageColor(p.tr.Get(), "layout/icon/grade", tool::GetGradeColor(grade));
    const bool owned = userData::HasPart(unique_id);
    SetShown(p.info.Get(), "icon/grade", owned);
    if (owned) {
        SetImageColor(p.info.Get(), "icon/grade", tool::GetGradeColor(grade));
        SetText(p.info.Get(), "t_grade", tool::SetColor_byGrade(grade, tool::GetGradeName(grade)));
    }
    SetText(p.tr.Get(), "layout/info/t_name", json_part::name(part_id));
    const std::string type = json_part::stat_type(part_id);
    userData::ItemStats& record = userData::part_stats(unique_id);
    // A record without the key counts as 0 instead of failing in at().
    const float amount =
        record.contains("stat_amount") ? tool::getFloatFromObject(record.at("stat_amount")) : 0.0f;
    tool::tshow("##################### stat type : " + type + "        stat amount : " + tool::StrF1(amount));
    SetText(p.tr.Get(), "layout/stats/stat/t_name", StatLabel(type));
    // Increase type "amount" is printed as it stands; other types are treated as fractions and
    // printed in percent, so 0.15 reads as 15 percent.
    SetText(p.tr.Get(), "layout/stats/stat/t_value",
            json_part::increase_type(part_id) == "amount"
                ? "+ " + tool::Set_yellow(tool::StrF1(amount))
                : "+ " + tool::Set_yellow(tool::StrF1(amount * 100)) + " %");
    SetText(p.tr.Get(), "layout/desc/t", json::strUI(6002));
    // Level ids start at 0 and are shown from 1, so a record without a level reads as level 1 and
    // a highest id of 9 as 10.
    const int level = record.contains("level_id") ? record.at("level_id").AsInt() : 0;
    SetText(p.tr.Get(), "layout/level/t_name",
            "Lv." + tool::Set_yellow(tool::StrN(level + 1)) + " / " +
                tool::StrN(json_part::levelId_max(part_id) + 1));
    const std::string label = tool::ToUpper(
        "[" + tool::getDisplayString_upgrade_key(LevelLabel(json_part::level_reward_type(part_id))) + "]");
    // The text carries two placeholders: $$ takes the bracketed stat label and ## the gain per
    // level, where 0.05 becomes 5 percent.
    std::string desc = Replace(json::strUI(7063), "$$", label);
    desc = Replace(desc, "##", tool::StrF1(json_part::level_reward_amount(part_id) * 100) + "%");
    SetText(p.tr.Get(), "layout/level/t_desc", desc);
    SetText(p.tr.Get(), "layout/info/t_desc", json::strUI(6003));
    const int tableId = userData::Get_itemId("part", unique_id);
    GradeBuffList::Counts counts;
    // Grade buffs add up: grade 3 collects those of steps 1, 2 and 3, and grade 0 collects none.
    for (int k = 1; k <= grade; ++k) GradeBuffList::Add(counts, json_part::upgrade_id_grade(tableId, k), 1);
    GradeBuffList::Draw(p.skill.Get(), grade, counts, false);
    if (p.equipBadge) p.equipBadge->SetActive(userData::Is_equipped_part(unique_id));
}

void Hide() {
    Dialog_window::Close(tr());
}

void Press_close() {
    Hide();
}

}  // namespace qm::Dialog_partDetail
