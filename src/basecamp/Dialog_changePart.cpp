/*
 * Compares the part chosen in Dialog_parts with the one in the selected unit's slot and, on
 * confirmation, puts the chosen one there. Show works out unique_id_equipped from the selection,
 * fills both cards, and writes the difference of their stats and grade buffs. It also attaches the
 * replace handler, which Hide takes off again. Press_replace reads the selection from Dialog_parts
 * once more, so the selection must stay the same while the window is open.
 */
#include <cmath>
#include <string>
#include <vector>

#include "basecamp/Dialog_partDetail.h"
#include "basecamp/Dialog_parts.h"
#include "basecamp/Dialog_unitDetail.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/GradeBuffList.h"
#include "basecamp/Lobby_basecamp_part.h"
#include "basecamp/Lobby_basecamp_unit.h"
#include "core/Waiting.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/userData.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_part.h"

namespace qm::Dialog_changePart {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, equipped, fresh, skill, btnReplace;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.equipped = At(window, "layout/item_equipped");
    p.fresh = At(window, "layout/item_new");
    p.skill = At(p.fresh.Get(), "stats_grade");
    p.btnReplace = At(p.fresh.Get(), "btns/btn_replace");
    Wire(p.fresh.Get(), "btns/btn_close", Press_close);
    Wire(window, "btn_close", Press_close);
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_changePart", Find_panels);
}

std::string StatType(const userData::ItemStats& stats) {
    auto it = stats.find("stat_type");
    return it == stats.end() ? std::string() : it->second.AsString();
}

float Amount(const userData::ItemStats& stats) {
    auto it = stats.find("stat_amount");
    return it == stats.end() ? 0.0f : tool::getFloatFromObject(it->second);
}

// Any increase type other than "amount", an empty one included, counts as a rate. Rates are
// fractions and are multiplied by 100 for display: 0.05 shows as 5 with a %, while an amount of 5
// is shown as it is.
bool isRate(int uniqueId) {
    return json_part::increase_type(userData::Get_partId(uniqueId)) != "amount";
}

// uniqueId names one owned copy; Get_partId turns it into the table id that icon and name are
// filed under. The grade belongs to the copy, so it is read with the unique id.
void FillView(engine::GameObject* view, int uniqueId) {
    SetSprite(view, "info/icon/sprite", "new/icon/part/" + std::to_string(userData::Get_partId(uniqueId)));
    SetShown(view, "info/icon/equip", false);
    SetImageColor(view, "info/icon/grade", tool::GetGradeColor(userData::Get_gradeId("part", uniqueId)));
    SetText(view, "info/t_name", json_part::name(userData::Get_partId(uniqueId)));
}

// Nets the buff rows of both parts: each grade of the equipped part takes 1 from its row, each
// grade of the new part adds 1. With rows A and B against A, B and C, the first two cancel to 0
// and C stays at 1. An equippedUniqueId of -1 skips the subtraction.
void GradeComparison(int equippedUniqueId, int newUniqueId) {
    tool::tshow("---------------------------------------------------- 1");
    GradeBuffList::Counts counts;
    if (equippedUniqueId >= 0) {
        const int id = userData::Get_partId(equippedUniqueId);
        for (int k = 1; k <= userData::Get_gradeId("part", equippedUniqueId); ++k)
            GradeBuffList::Add(counts, json_part::upgrade_id_grade(id, k), -1);
    }
    const int id = userData::Get_partId(newUniqueId);
    const int grade = userData::Get_gradeId("part", newUniqueId);
    for (int k = 1; k <= grade; ++k) GradeBuffList::Add(counts, json_part::upgrade_id_grade(id, k), 1);
    GradeBuffList::Draw(Get().skill.Get(), grade, counts, true);
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show() {
    Panels& p = Get();
    if (!p.tr) return;
    const std::vector<int> slots = userData::partIds_inUnit(Dialog_parts::selected_unit_id);
    const auto slot = static_cast<size_t>(Dialog_parts::selected_slot_id);
    // The cast turns a negative slot id into a huge number, so it fails the size test like a slot
    // past the end, and the slot counts as empty (-1).
    unique_id_equipped = slot < slots.size() ? slots[slot] : -1;

    SetText(p.equipped.Get(), "label/t", Replace(json::strUI(292), "{name}", json::strUI(7080)));
    const int equippedTable = unique_id_equipped >= 0 ? userData::Get_partId(unique_id_equipped) : -1;
    if (p.equipped) p.equipped->SetActive(equippedTable > 0);
    SetShown(p.tr.Get(), "layout/blank_icon", equippedTable > 0);
    if (equippedTable <= 0) {
        SetText(p.btnReplace.Get(), "t", json::strUI(4604));
        SetShown(p.fresh.Get(), "stats/equipped", false);
    } else {
        SetText(p.btnReplace.Get(), "t", json::strUI(7007));
        FillView(p.equipped.Get(), unique_id_equipped);
    }

    SetText(p.fresh.Get(), "label/t", Replace(json::strUI(465), "{name}", json::strUI(7080)));
    const int chosen = Dialog_parts::selected_part_id;
    if (userData::HasPart(chosen)) {
        const userData::ItemStats& fresh = userData::part_stats(chosen);
        FillView(p.fresh.Get(), chosen);
        if (unique_id_equipped < 0) {
            tool::tshow("************* THER IS ONLY NEW ITEM");
            SetShown(p.fresh.Get(), "stats/equipped", false);
            SetShown(p.fresh.Get(), "stats/new", true);
            SetText(p.fresh.Get(), "stats/new/t_name", Dialog_partDetail::StatLabel(StatType(fresh)));
            const float a = Amount(fresh);
            SetText(
                p.fresh.Get(), "stats/new/t_increament",
                tool::Set_green(isRate(chosen) ? "+ " + tool::StrF1(a * 100) + "%" : "+ " + tool::StrF1(a)));
            GradeComparison(-1, chosen);
        } else {
            const userData::ItemStats& old = userData::part_stats(unique_id_equipped);
            const std::string tN = StatType(fresh), tE = StatType(old);
            float aN = Amount(fresh), aE = Amount(old);
            // For atk_speed the amounts are compared as reciprocals, so between two such parts the
            // smaller stored number wins. With 0.5 on the new part and 0.8 on the equipped one
            // they become 2 and 1.25, a gain of 0.75. A stored 0 stays 0 to avoid dividing by it.
            if (tN == "atk_speed") {
                aN = aN != 0 ? 1 / aN : 0;
                aE = aE != 0 ? 1 / aE : 0;
            }
            SetText(p.fresh.Get(), "stats/equipped/t_name", Dialog_partDetail::StatLabel(tE));
            SetText(p.fresh.Get(), "stats/new/t_name", Dialog_partDetail::StatLabel(tN));
            engine::LogInfo("new_stat_type : " + tN + " / stat_type_equipped : " + tE);
            SetShown(p.fresh.Get(), "stats/new", true);
            if (tE == tN) {
                SetShown(p.fresh.Get(), "stats/equipped", false);
                if (aE > 0) {
                    // A positive d is a gain for the new part. For plain amounts a loss under 0.1
                    // is drawn as equal: -0.04 gives "=", -0.3 gives a red 0.3. Gains and rates
                    // have no such margin, so a rate of -0.02 shows as a red 2%.
                    const float d = aN - aE;
                    const bool rate = isRate(chosen);
                    std::string text;
                    if (d > 0)
                        text = tool::Set_green("+ " + (rate ? tool::StrF1(d * 100) + "%" : tool::StrF1(d)));
                    else if (d == 0)
                        text = tool::Set_gray("=");
                    else if (!rate)
                        text =
                            std::fabs(d) < 0.1f ? tool::Set_gray("=") : tool::Set_red("- " + tool::StrF1(-d));
                    else
                        text = tool::Set_red("- " + tool::StrF1(-d * 100) + "%");
                    SetText(p.fresh.Get(), "stats/new/t_increament", text);
                }
            } else {
                // Different stat types can't be subtracted, so the equipped part's whole amount is
                // shown as lost and the new part's whole amount as gained.
                SetShown(p.fresh.Get(), "stats/equipped", true);
                SetText(p.fresh.Get(), "stats/equipped/t_increament",
                        isRate(unique_id_equipped) ? tool::Set_red("- " + tool::StrF1(aE * 100)) + "%"
                                                   : tool::Set_red("- " + tool::StrF1(aE)));
                SetText(p.fresh.Get(), "stats/new/t_increament",
                        isRate(chosen) ? tool::Set_green("+ " + tool::StrF1(aN * 100)) + "%"
                                       : tool::Set_green("+ " + tool::StrF1(aN)));
            }
            GradeComparison(unique_id_equipped, chosen);
        }
    }
    // Added in Show and cleared in Hide; without the clearing, a second opening would make one
    // press run the replacement twice.
    if (p.btnReplace)
        if (auto* b = p.btnReplace->GetComponent<engine::ui::Button>())
            b->onClick().AddListener([] { Press_replace().Detach(); });
    tool::ShowLayout(*p.tr);
}

void Hide() {
    Panels& p = Get();
    if (!p.tr) return;
    tool::HideLayout(*p.tr);
    if (p.btnReplace)
        if (auto* b = p.btnReplace->GetComponent<engine::ui::Button>()) b->onClick().RemoveAllListeners();
}

void Press_close() {
    Hide();
}

engine::Task<void> Press_replace() {
    Waiting::Show_trans();
    tool::tshow("equip");
    // The key is built from the slot id, such as part_slot_2 for slot 2, and holds the unique id
    // of the part, not its table id. A unit without a stats record gets nothing written.
    if (userData::ItemStats* unit = userData::unit_stats(Dialog_parts::selected_unit_id))
        (*unit)["part_slot_" + std::to_string(Dialog_parts::selected_slot_id)] =
            Value(Dialog_parts::selected_part_id);
    Hide();
    Dialog_parts::Hide();
    Dialog_unitDetail::SetUI_part();
    Lobby_basecamp_part::SetUI_item_part();
    if (Lobby_basecamp_unit::isShow()) Lobby_basecamp_unit::SetUI();
    auto save = userData::Save_myItems();
    co_await std::move(save);
    Waiting::Hide();
}

}  // namespace qm::Dialog_changePart
