/*
 * Walks the grade keys in order and writes each grade's name on the matching group's header; the
 * key's index doubles as the grade number.
 */
#include "basecamp/GradeHeaders.h"

#include "core/keys.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

namespace qm::GradeHeaders {

void SetUI(engine::GameObject& content) {
    const auto& grades = keys_class::grades();
    for (size_t grade = 0; grade < grades.size(); ++grade) {
        engine::GameObject* group = engine::Find(content, grades[grade]);
        if (!group) continue;  // a list without this grade's group
        engine::GameObject* label = engine::Get(*group, "tap/t");
        // A group without the label, or a label without a Text component, is skipped.
        if (auto* t = label ? label->GetComponent<engine::ui::Text>() : nullptr)
            tool::SetLabel(*t, tool::GetGradeName(static_cast<int>(grade)));
    }
}

}  // namespace qm::GradeHeaders
