#include "core/tool.h"
#include "engine/Scene.h"

namespace qm::tool {

void ShowDebugPanel(const std::string& panelText) {
    engine::GameObject* canvas = engine::FindActive("canvas");
    if (!canvas) return;
    engine::GameObject* label = engine::Find(*canvas, "debug_log/scrollview/viewport/content/t");
    if (!label) return;
    (void)panelText;
}

}  // namespace qm::tool
