/*
 * Switches the quest window between its four tabs. The current tab's name is shared state:
 * Press_tap changes it, and SetUI, the countdown label, the mission bar and the row list all
 * follow it. Init finds the buttons and must have run before they are drawn, so SetUI calls it
 * first.
 */
#include "meta/Quest_tap.h"

#include <array>

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/Quest.h"
#include "meta/Quest_items.h"
#include "meta/Quest_mission.h"
#include "playerdata/timer_leftTime.h"
#include "sheets/json.h"

namespace qm::Quest_tap {
namespace {

struct Tab {
    const char* name;
    int labelId;
    int descId;
};
// The name does double duty: it is compared with the current tab and, after "btn_", names the
// button in the layout.
constexpr std::array<Tab, 4> kTabs = {{
    {"daily", 222, 399},
    {"weekly", 223, 398},
    {"repeat", 224, 400},
    {"special", 7092, 401},
}};

engine::ui::Text* Label(engine::GameObject* from, const char* path) {
    engine::GameObject* o = from ? engine::Get(*from, path) : nullptr;
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

// Removes a countdown of a tab that is not current (at the end of the frame).
template <class Timer>
void DropTimer(engine::GameObject& panel) {
    // A component marked for destruction can still be found until the frame ends, so this avoids
    // destroying it twice.
    if (Timer* timer = panel.GetComponent<Timer>(); timer && !timer->IsBeingDestroyed())
        engine::Destroy(*timer);
}

// The panel's countdown of that kind (an existing one reused), bound to the label.
template <class Timer>
void UseTimer(engine::GameObject& panel, engine::ui::Text& label) {
    Timer* timer = panel.GetComponent<Timer>();
    // A countdown already marked for destruction cannot be reused. Going from daily to repeat and
    // back within one frame therefore adds a new one.
    if (!timer || timer->IsBeingDestroyed()) timer = &panel.AddComponent<Timer>();
    timer->Init(label);
}

}  // namespace

void Init() {
    // Buttons lost with a replaced panel count as unbound, so the map is emptied and filled again.
    bool bound = trTaps.size() == kTabs.size();
    for (const auto& [name, button] : trTaps)
        if (!button) bound = false;
    if (bound) return;
    trTaps.clear();
    engine::GameObject* bar = Quest::trTap();
    if (!bar) return;
    for (const Tab& tab : kTabs) {
        engine::GameObject* button = engine::Get(*bar, std::string("btn_") + tab.name);
        if (!button) continue;
        trTaps[tab.name] = engine::Ref<engine::GameObject>(button);
        const std::string name = tab.name;
        if (auto* b = button->GetComponent<engine::ui::Button>())
            b->onClick().AddListener([name] { Press_tap(name); });
    }
}

void Press_tap(std::string_view name) {
    if (name == focusedTap) return;
    // Set before the two redraws, since both work from the new name. Opening the window calls them
    // directly, because a press on the current tab stops above.
    focusedTap = std::string(name);
    SetUI();
    Quest_items::SetUI(focusedTap);
}

void SetUI() {
    Init();
    engine::GameObject* panel = Quest::tr();
    if (!panel) return;
    for (const Tab& tab : kTabs) {
        auto it = trTaps.find(tab.name);
        engine::GameObject* button = it == trTaps.end() ? nullptr : it->second.Get();
        if (!button) continue;
        if (engine::GameObject* color = engine::Get(*button, "color"))
            color->SetActive(tab.name == focusedTap);
        if (engine::ui::Text* t = Label(button, "t")) tool::SetLabel(*t, json::strUI(tab.labelId));
        if (tab.name == focusedTap)
            if (engine::ui::Text* desc = Label(panel, "layout/t_desc"))
                tool::SetLabel(*desc, json::strUI(tab.descId));
    }
    SetUI_leftTimer();
    Quest_mission::SetUI();
}

void SetUI_leftTimer() {
    engine::GameObject* panel = Quest::tr();
    engine::ui::Text* label = Label(panel, "layout/top/t_leftTime");
    if (!panel || !label) return;
    // Both countdown kinds write to the same label, so the one that does not belong to the current
    // tab has to go.
    if (focusedTap == "daily")
        UseTimer<timer_leftTime_daily>(*panel, *label);
    else
        DropTimer<timer_leftTime_daily>(*panel);
    if (focusedTap == "weekly")
        UseTimer<timer_leftTime_weekly>(*panel, *label);
    else
        DropTimer<timer_leftTime_weekly>(*panel);
    if (focusedTap != "daily" && focusedTap != "weekly") label->SetText("");
}

}  // namespace qm::Quest_tap
