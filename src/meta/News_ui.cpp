/*
 * Finds the news panel's parts by path and fills its three fixed labels from the interface texts.
 * Refresh looks them up afresh at each call, so it does not depend on Pre having run.
 */
#include "meta/News_ui.h"

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

void News_ui::Pre() {
    tr = &gameObject();
    trContent = engine::Get(gameObject(), "layout/scrollView/viewport/content");
}

void News_ui::Refresh() {
    struct Entry {
        const char* path;
        int textId;
    };
    for (const Entry& e :
         {Entry{"layout/t_title", 89}, Entry{"layout/t_desc", 90}, Entry{"layout/close/t", 91}})
        if (engine::GameObject* o = engine::Get(gameObject(), e.path))
            if (auto* label = o->GetComponent<engine::ui::Text>())
                tool::SetLabel(*label, json::strUI(e.textId));
}

}  // namespace qm
