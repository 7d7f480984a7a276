/*
 * Draws one magic stone from its unique id: Show stores that id and the sheet id found for it,
 * then SetUI reads both to fill the window. The unique id leads to what was rolled for this stone,
 * its grade and amount, while the sheet id leads to what all stones of the kind share, such as
 * name and stat type. Nothing here changes the player's data.
 */
#include "basecamp/Dialog_magicstoneDetail.h"

#include <string>

#include "basecamp/Dialog_magicstones.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/GradeBuffList.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_magicstone.h"

namespace qm::Dialog_magicstoneDetail {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, info, skill, btns;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    // The panels are found before the wiring, because the second close button is looked up below
    // btns.
    p.info = At(window, "layout/info");
    p.skill = At(window, "layout/stats_grade");
    p.btns = At(window, "layout/btns");
    Wire(window, "btn_close", Press_close);
    Wire(p.btns.Get(), "btn_close", Press_close);
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_magicstoneDetail", Find_panels);
}

void SetUI() {
    Panels& p = Get();
    if (!p.tr) return;
    engine::GameObject* info = p.info.Get();
    SetText(p.tr.Get(), "layout/label/t", json::strUI(24));
    SetSprite(info, "icon/sprite", "new/icon/magicstone/" + std::to_string(stone_id));
    const bool owned = userData::HasMagicstone(unique_id);
    // A stone that is not owned gets grade -1, which hides the grade mark and keeps the buff loop
    // below from running.
    const int grade = owned ? userData::Get_gradeId("magicstone", unique_id) : -1;
    SetShown(info, "icon/grade", owned);
    if (owned) {
        SetImageColor(info, "icon/grade", tool::GetGradeColor(grade));
        SetText(info, "t_grade", tool::SetColor_byGrade(grade, tool::GetGradeName(grade)));
    }
    SetText(info, "t_name", json_magicstone::name(stone_id));
    SetText(info, "t_desc", Replace(json::strUI(299), "{name}", json::strUI(16)));
    SetText(p.tr.Get(), "layout/stats/stat/t_name",
            Dialog_magicstones::StatLabel(json_magicstone::stat_type(stone_id)));
    // A rate is stored as a fraction and multiplied by 100 for display: 0.25 is shown as 25 with a
    // percent sign, while an "amount" stat is printed as stored.
    const float amount = owned ? userData::Get_item_stat("magicstone", unique_id, "stat_amount") : 0.0f;
    SetText(p.tr.Get(), "layout/stats/stat/t_value",
            json_magicstone::increase_type(stone_id) == "amount"
                ? "+ " + tool::Set_yellow(tool::StrF1(amount))
                : "+ " + tool::Set_yellow(tool::StrF1(amount * 100)) + " %");
    GradeBuffList::Counts counts;
    // Grades count from 1 here, so a grade 3 stone adds the rows of grades 1, 2 and 3 and a grade
    // 0 stone adds none. Each grade adds 1 to its row's count.
    for (int g = 1; g <= grade; ++g) {
        const int row = json_magicstone::upgrade_id_grade(userData::Get_itemId("magicstone", unique_id), g);
        tool::tshow("--------------------------- UPGRADE ID : " + std::to_string(row));
        GradeBuffList::Add(counts, row, 1);
    }
    GradeBuffList::Draw(p.skill.Get(), grade, counts, false);
    SetShown(p.btns.Get(), "btn_dismantle/dis", userData::IsEquippedMagicstoneUniqueId(unique_id));
    SetText(p.btns.Get(), "btn_dismantle/t", json::strUI(7031));
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int _unique_id) {
    Dialog_window::Open(
        tr(),
        [&] {
            // Reset first, so that a stone that is not owned leaves -1 and not the sheet id of the
            // stone shown before.
            stone_id = -1;
            unique_id = _unique_id;
            if (userData::HasMagicstone(unique_id))
                stone_id = userData::GetMagicstoneId_byUniqueId(unique_id);
        },
        SetUI);
}

void Hide() {
    Dialog_window::Close(tr());
}

void Press_close() {
    Hide();
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

}  // namespace qm::Dialog_magicstoneDetail
