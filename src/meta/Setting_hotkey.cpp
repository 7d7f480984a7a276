/*
 * Switches the hotkey block off and fills its three labels through the Setting_parts helpers,
 * which skip a missing part, so a layout without the block is left as it is.
 */
#include "meta/Setting_hotkey.h"

#include "meta/Setting.h"
#include "meta/Setting_parts.h"
#include "sheets/json.h"

namespace qm::Setting_hotkey {

void Pre() {
    engine::GameObject* content = Setting::trContent();
    Setting_parts::SetActive(content, "hotkey", false);
    Setting_parts::SetText(content, "hotkey/tap/t_desc", json::strUI(45), true);
    Setting_parts::SetText(content, "hotkey/quest/t_desc", json::strUI(18), true);
    Setting_parts::SetText(content, "hotkey/setting/t_desc", json::strUI(10), true);
}

}  // namespace qm::Setting_hotkey
