/*
 * Walks the part slots of a unit's panel and fills a slot with a part's stat or with placeholders.
 * Each decides which slots are visible and hands the caller's draw function the part id, or -1 for
 * none; Draw_empty and Draw_stat are ready-made fillings for these two cases.
 */
#include "basecamp/Part_slots.h"

#include <string>
#include <vector>

#include "core/tool.h"
#include "core/ui_path.h"
#include "sheets/json_unit.h"

namespace qm::Part_slots {

using namespace ui_path;

void Each(engine::GameObject& parts, int unitId,
          const std::function<void(engine::GameObject& slot, int uniqueId)>& draw) {
    const int count = json_unit::part_slot_count(unitId);
    const std::vector<int> slots = userData::partIds_inUnit(unitId);
    for (engine::GameObject* slot : parts.Children()) {
        if (slot->name() == "bg" || slot->name() == "t_name") continue;
        const int index = tool::ToInt(slot->name());
        if (index >= count) {
            slot->SetActive(false);
            continue;
        }
        slot->SetActive(true);
        // The id list may be shorter than the slot count: with 4 slots and 2 ids, slots 2 and 3
        // get -1, and a slot 4 is hidden above.
        draw(*slot, index < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(index)] : -1);
    }
}

void Draw_empty(engine::GameObject& slot) {
    SetImageColor(&slot, "grade", tool::GetGradeColor(0));
    SetText(&slot, "t_type", "-");
    SetText(&slot, "t_amount", "-");
    SetText(&slot, "t_level", "");
}

void Draw_stat(engine::GameObject& slot, const userData::ItemStats& part, int uniqueId) {
    auto type = part.find("stat_type");
    const std::string statType = type != part.end() ? type->second.AsString() : std::string();
    auto stat = part.find("stat_amount");
    const float amount = stat == part.end() ? 0.0f : tool::getFloatFromObject(stat->second);
    // A part without these entries shows an empty type and an amount of 0. critical_rate is stored
    // as a fraction, so 0.05 appears as 5 percent.
    SetText(&slot, "t_type", tool::ToUpper(statType));
    SetText(&slot, "t_amount",
            statType == "critical_rate" ? tool::StrF1(amount * 100) + "%" : "+" + tool::StrF1(amount));
    SetImageColor(&slot, "grade", tool::GetGradeColor(userData::Get_gradeId("part", uniqueId)));
}

}  // namespace qm::Part_slots
