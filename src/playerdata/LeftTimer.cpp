/*
 * Supplies the key, duration, label text and end action that the base countdown asks for through
 * its overrides.
 */
#include "playerdata/LeftTimer.h"

#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

void LeftTimer::Init(engine::ui::Text& label, const std::string& key, int cool) {
    t_time = engine::Ref<engine::ui::Text>(label);
    // Set before Begin, since stampKey and stampCooltime answer from these two fields.
    time_stamp_key = key;
    cooltime = cool;
    Begin();
}

std::string LeftTimer::LabelText(const std::string& timeText) const {
    return json::strUI(7002) + " : " + tool::Set_yellow(timeText);
}

void LeftTimer::ActionAtZero() {
    gameObject().SetActive(false);
}

void LeftTimer::BeforeCheck() {
    tool::tshow("------------------ LEFT TIMER. CHECK : " + time_stamp_key +
                " | COOLTIME : " + std::to_string(cooltime));
}

}  // namespace qm
