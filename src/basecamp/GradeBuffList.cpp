/*
 * Counts upgrade rows and prints them as one block of coloured lines. Callers build a Counts list
 * through Add, then hand it to Draw, which multiplies each row's amount by its count.
 */
#include "basecamp/GradeBuffList.h"

#include <algorithm>
#include <string>

#include "core/tool.h"
#include "core/ui_path.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"
#include "sheets/json_unit_upgrade.h"

namespace qm::GradeBuffList {

void Add(Counts& counts, int row, int delta) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == row; });
    // A row brought down to a count of 0 keeps its entry, so it still gets a line and still keeps
    // the panel shown.
    if (it == counts.end())
        counts.emplace_back(row, delta);
    else
        it->second += delta;
}

void Draw(engine::GameObject* panel, int grade, const Counts& counts, bool redWhenNotPositive) {
    if (!panel) return;
    panel->SetActive(!counts.empty());
    ui_path::SetText(panel, "t_amount", "");
    ui_path::SetText(
        panel, "t_name",
        tool::SetColor_byGrade(grade, tool::GetGradeName(grade)) + tool::Set_gray(" / ") + json::strUI(464));
    std::string lines;
    for (const auto& [row, n] : counts) {
        // For an "amount" row of 2 counted 3 times this prints 6; for a rate of 0.05 counted 3
        // times, 0.15 is printed as 15.0.
        const float a = json_unit_upgrade::upgrade_amount(row) * static_cast<float>(n);
        const std::string amount =
            json_unit_upgrade::increase_type(row) == "amount" ? tool::StrF0(a) : tool::StrF1(a * 100);
        if (!lines.empty()) lines += "\n";
        lines +=
            ui_path::Replace(json_unit_upgrade::name(row), "##",
                             redWhenNotPositive && a <= 0 ? tool::Set_red(amount) : tool::Set_yellow(amount));
    }
    ui_path::SetText(panel, "t_amount", lines);
    if (engine::GameObject* name = ui_path::At(panel, "t_name"))
        if (auto* t = name->GetComponent<engine::ui::Text>())
            t->SetAlignment(counts.size() < 2 ? engine::render::TextAnchor::MiddleLeft
                                              : engine::render::TextAnchor::UpperLeft);
}

}  // namespace qm::GradeBuffList
