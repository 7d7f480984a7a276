/*
 * Adds up frame time and every half second starts a Refresh, which awaits the trusted time and
 * sets the label to the text TextAt builds. Until Init has run, Update does nothing.
 */
#include "playerdata/timer_leftTime.h"

#include "core/states.h"
#include "core/time.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

void timer_leftTime_boundary::Init(engine::ui::Text& label) {
    label_ = engine::Ref<engine::ui::Text>(label);
    timer = 0;
    is_active = true;
}

void timer_leftTime_boundary::Update() {
    if (!is_active) return;
    timer += static_cast<float>(realTime() ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
    if (timer < 0.5f) return;
    timer = 0;
    Refresh().Detach();
}

std::string timer_leftTime_boundary::TextAt(DateTime now) const {
    int64_t span = MillisBetween(now, Target(now)) / 1000;
    // A span of 93784 s splits into 1 day, 2 hours, 3 minutes and 4 seconds: "1d 2h" where days
    // are shown, otherwise "26h 3m".
    int64_t days = span / 86400, hours = span / 3600 % 24, minutes = span / 60 % 60, seconds = span % 60;
    std::string p = json::strUI(252) + " : ";
    auto n = [](int64_t v) { return std::to_string(v); };
    if (showsDays() && days > 0) return p + n(days) + "d " + n(hours) + "h";
    if (days > 0 || hours > 0) return p + n(days * 24 + hours) + "h " + n(minutes) + "m";
    if (minutes > 0) return p + n(minutes) + "m " + n(seconds) + "s";
    return p + n(seconds) + "s";
}

engine::Task<void> timer_leftTime_boundary::Refresh() {
    if (!states::time) co_return;
    engine::Ref<timer_leftTime_boundary> self(this);
    DateTime now = co_await states::time->getNow();
    // The component or its label may go away during the await, so both are tested before the
    // write.
    if (!self || !label_) co_return;
    label_->SetText(TextAt(now));
}

}  // namespace qm
