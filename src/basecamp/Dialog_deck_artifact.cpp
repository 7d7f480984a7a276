/*
 * Lets the player pick an owned artifact for one slot of the current artifact deck, or empty that
 * slot. Show stores the slot in selected_slot_id, and SetUI hands the owned ids and the deck to
 * the shared picker. A pressed card or the equipped slot ends in Apply, which writes the deck,
 * redraws and starts the save. StatLabel and AmountText also serve the artifact detail window.
 */
#include "basecamp/Dialog_deck_artifact.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "basecamp/Dialog_window.h"
#include "basecamp/Gear_cards.h"
#include "basecamp/GradeBuffList.h"
#include "basecamp/GradeHeaders.h"
#include "basecamp/Lobby_basecamp_artifact.h"
#include "core/keys.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_artifact.h"
#include "sheets/json_unit_upgrade.h"
#include "sheets/v_sprite.h"

namespace qm::Dialog_deck_artifact {
namespace {

using namespace ui_path;

// The picker names the buffs of the first four grades only.
constexpr int kLastListedGrade = 4;

Gear_cards::Picker& Get() {
    static Gear_cards::Picker p;
    static const engine::StartValues localStartValues{p};
    // While the window is bound this returns at once. A new binding empties pool_items, so cards
    // kept for an earlier window are not reused, and wires the unequip press once for that
    // binding.
    if (p.tr) return p;
    p = Gear_cards::Bind_picker("window/dialog_deck_artifact", Press_close);
    if (!p.tr) return p;
    pool_items.clear();
    Wire(p.tr.Get(), "layout/item_equipped/slot", Press_unequip);
    return p;
}

float StatAmount(int artifact_id) {
    return userData::Get_item_stat("artifact", artifact_id, "stat_amount");
}

void SetUI_equipSlot(engine::GameObject* slot) {
    const int current = userData::Get_artifactId_currentDeck(selected_slot_id);
    // -1 marks an empty slot, the value Press_unequip writes. The icon gets a transparent sprite
    // instead of being switched off, so filling the slot later only needs a new sprite.
    if (current == -1) {
        SetText(slot, "t_name", "EMPTY SLOT");
        SetText(slot, "t_desc", "");
        SetImageColor(slot, "thum/grade", v::color_deepDarkGray);
        if (auto* icon = ui_path::ImageAt(slot, "thum/icon")) icon->SetSprite(v::getSprite_trans());
        return;
    }
    const int grade = userData::Get_gradeId("artifact", current);
    GradeBuffList::Counts sums;  // row -> number of grades naming it
    for (int g = 1; g <= kLastListedGrade && g <= grade; ++g)
        GradeBuffList::Add(sums, json_artifact::upgrade_id_grade(current, g), 1);
    std::string desc =
        Replace(Replace(json::strUI(284), "{type}", StatLabel(json_artifact::stat_type(current))), "{amount}",
                AmountText(current, StatAmount(current)));
    for (const auto& [row, n] : sums) {
        // A row named by several grades is listed once with its amount multiplied: 0.05 named by
        // two grades gives 0.1, shown as 10.
        const float sum = json_unit_upgrade::upgrade_amount(row) * static_cast<float>(n);
        desc += ", " + Replace(json_unit_upgrade::desc(row), "##", tool::Set_yellow(tool::StrF1(sum * 100)));
    }
    SetText(slot, "t_name", json_artifact::name(current));
    SetText(slot, "t_desc", desc);
    SetImageColor(slot, "thum/grade", tool::GetGradeColor(grade));
    SetSprite(slot, "thum/icon", "new/icon/artifact/" + std::to_string(current));
}

// After a slot changed: the picker, the tab when it shows, then the queued save.
void Apply(int artifact_id) {
    userData::Set_artifactId_currentDeck(selected_slot_id, artifact_id);
    SetUI();
    if (Lobby_basecamp_artifact::isShow()) {
        Lobby_basecamp_artifact::SetUI_deck();
        Lobby_basecamp_artifact::SetUI_items_own();
    }
    // Not awaited, and no waiting overlay is raised here, so the picker does not wait for the save
    // to finish.
    userData::Save_deck().Detach();
}

}  // namespace

// Types outside the table fall back to their own name in capitals, so a stat type without a text
// still gets a label: "luck" becomes "LUCK".
std::string StatLabel(const std::string& statType) {
    static const std::pair<const char*, int> kLabels[] = {{"atk", 23},
                                                          {"hp", 21},
                                                          {"cool_atk", 203},
                                                          {"critical_rate", 204},
                                                          {"produce_life", 7011},
                                                          {"produce_gem", 7075},
                                                          {"range", 212}};
    for (const auto& [key, text] : kLabels)
        if (statType == key) return json::strUI(text);
    return tool::ToUpper(statType);
}

// A rate of 0.12 gives 12 and a %, an amount of 12 gives 12 alone, and any other increase type
// gives an empty text.
std::string AmountText(int artifact_id, float amount) {
    const std::string type = json_artifact::increase_type(artifact_id);
    if (type == "rate") return tool::Set_yellow(tool::StrF1(amount * 100)) + "%";
    if (type == "amount") return tool::Set_yellow(tool::StrF1(amount));
    return "";
}

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int slot_id) {
    // The slot id must be stored before SetUI runs, since drawing the equipped slot reads it, as
    // Apply does later.
    Dialog_window::Open(
        tr(), [&] { selected_slot_id = slot_id; }, SetUI, Dialog_window::Draw::BeforeShow);
}

void SetUI() {
    Gear_cards::Redraw_picker(Get(), pool_items,
                              {.kind = "artifact",
                               .kindText = 4020,
                               .iconPath = "new/icon/artifact/",
                               .clearHidden = false,
                               .owned = userData::Get_artifactIdsAll_inMyItems(),
                               .deck = userData::artifactIds_currentDeck()},
                              SetUI_equipSlot, Press_artifact);
}

void Press_close() {
    Hide();
}

void Hide() {
    Dialog_window::Close(tr());
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

void Press_artifact(int artifact_id) {
    Apply(artifact_id);
}

void Press_unequip() {
    Apply(-1);
}

}  // namespace qm::Dialog_deck_artifact
