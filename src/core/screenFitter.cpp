/*
 * Chooses between a left and a centred top pivot for a UI object by comparing its rect width with
 * that of the interface root.
 */
#include "core/screenFitter.h"

#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qm::screenFitter {
namespace {

void SetPivot(engine::GameObject& content, engine::Vec2 pivot) {
    if (auto* rt = content.GetComponent<engine::ui::RectTransform>()) rt->SetPivot(pivot);
}

// A missing object counts as width 0, so without an interface root a content of positive width
// gets the left pivot.
float Width(const engine::GameObject* obj) {
    return obj ? engine::ui::RectTransform::LocalRectOf(*obj).width : 0;
}

}  // namespace

void Set_contentPivot(engine::GameObject& content) {
    const float rootWidth = Width(v::trUI_new());
    const float contentWidth = Width(&content);
    tool::tshow("---- width : " + tool::StrF1(rootWidth));
    tool::tshow("    content width : " + tool::StrF1(contentWidth));
    // Climbs up to four parents and stops at a null one; the result only feeds the log line.
    const engine::GameObject* ancestor = &content;
    for (int i = 0; i < 4 && ancestor; ++i) ancestor = ancestor->parent();
    tool::tshow("---- trContent : " + (ancestor ? ancestor->name() : std::string()));
    SetPivot(content, rootWidth < contentWidth ? engine::Vec2{0, 1} : engine::Vec2{0.5f, 1});
}

void Set_pivotCenter(engine::GameObject& content) {
    SetPivot(content, {0.5f, 1});
}

void Set_pivotLeft(engine::GameObject& content) {
    SetPivot(content, {0, 1});
}

}  // namespace qm::screenFitter
