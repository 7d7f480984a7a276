/*
 * Gives a row its id and font, finding its two labels by name through one shared lookup that
 * remembers what it found.
 */
#include "meta/Item_quest.h"

#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

namespace qm {
namespace {

engine::ui::Text* Label(engine::GameObject& row, engine::Ref<engine::ui::Text>& kept, const char* name) {
    // Only an empty reference starts the search, so a label the row lacks is looked for again at
    // each call, and the first child text with the name wins.
    if (!kept)
        for (engine::ui::Text* t : row.GetComponentsInChildren<engine::ui::Text>(true))
            if (t->gameObject().name() == name) {
                kept = t;
                break;
            }
    return kept.Get();
}

}  // namespace

engine::ui::Text* Item_quest::t_title() {
    return Label(gameObject(), title_, "t_title");
}

engine::ui::Text* Item_quest::t_desc() {
    return Label(gameObject(), desc_, "t_desc");
}

void Item_quest::Init(const std::string& idText) {
    id = tool::ToInt(idText);
    const std::string font = v::font();
    if (engine::ui::Text* t = t_title()) t->SetFont(font);
    if (engine::ui::Text* t = t_desc()) t->SetFont(font);
}

void Item_quest::SelfDestroy() {
    engine::Destroy(gameObject());
}

}  // namespace qm
