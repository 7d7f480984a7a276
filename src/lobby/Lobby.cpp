#include "lobby/Lobby.h"

#include <utility>

#include <tsl/ordered_map.h>

#include "accounts/tessaly_service.h"
#include "accounts/zavod_rank.h"
#include "backend/zavod.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Dialog_adStamp.h"
#include "economy/Lobby_shop_tap.h"
#include "economy/Resource.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "meta/Quest.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"

namespace qm::Lobby {
namespace {

// The text id of each bottom button's label.
const tsl::ordered_map<std::string, int> kMenuLabels = {
    {"base", 7021}, {"map", 7034}, {"inventory", 7035}, {"shop", 103}, {"lifestone", 16}};

engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> hud;
tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> windows;
tsl::ordered_map<std::string, engine::Ref<engine::GameObject>> buttons;
const engine::StartValues startValues{window, hud, windows, buttons};

// Runs on the first use, and again once a scene rebuild has replaced the panels.
void SetUp() {
    if (window && hud) return;
    windows.clear();
    buttons.clear();
    isChecking_dailyItems = false;
    isChecking_weeklyItems = false;
    engine::GameObject* root = v::trUI_new();
    window = root ? engine::Get(*root, "window") : nullptr;
    hud = window ? engine::Get(*window, "hud") : nullptr;
    if (!window || !hud) return;
    // Windows whose modules are not in the game yet have no panel either: they are
    // looked up silently and simply not switched.
    for (const std::string& name : window_names)
        if (engine::GameObject* w = engine::Find(*window, name)) {
            windows[name] = w;
            tool::HideLayout(*w);
        }
    for (const std::string& name : menu_names)
        if (engine::GameObject* b = engine::Get(*hud, "btns/btn_" + name)) buttons[name] = b;
    WireButtons(*hud);
}

// Holds a roll-over's busy flag for one check: cleared on every way out, a failed or
// stopped step included, so a check is never locked for the rest of the run.
class BusyFlag {
  public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    bool& flag_;
};

engine::GameObject* Child(engine::GameObject* of, const char* name) {
    return of ? engine::Get(*of, name) : nullptr;
}

}  // namespace

engine::GameObject* trWindow() {
    SetUp();
    return window.Get();
}

engine::GameObject* trHud() {
    SetUp();
    return hud.Get();
}

engine::GameObject* trWindows(std::string_view windowName) {
    SetUp();
    auto it = windows.find(std::string(windowName));
    return it == windows.end() ? nullptr : it->second.Get();
}

engine::GameObject* btns(std::string_view menuName) {
    SetUp();
    auto it = buttons.find(std::string(menuName));
    return it == buttons.end() ? nullptr : it->second.Get();
}

engine::Task<void> Begin() {
    Hide_windowAll();
    Show_hud();
    SetUI();
    Lobby_map::Show().Detach();  // not awaited: it runs the day check first
    co_await Check_dailyItems();
    co_await Check_weeklyItems();
    co_await Resource::SetUI_all();
    co_await Resource::ChargeDeathstone_byTime();
    tessaly_service::Login();
    co_await zavod_rank::Post("zavod_call", userData::count_callnanoo(), "");
}

engine::Task<void> Begin_restart() {
    states::isPlay = true;
    Hide_windowAll();
    Show_hud();
    SetUI();
    Lobby_map::Show().Detach();  // not awaited: it runs both roll-over checks
    co_await Resource::SetUI_all();
}

engine::Task<void> Check_dailyItems() {
    if (isChecking_dailyItems) co_return;
    BusyFlag busy(isChecking_dailyItems);
    const bool checkedToday = co_await TimeManager_stamp::IsCheckedToday_daily();
    if (checkedToday) co_return;
    engine::LogInfo("lobby: the day rolls over");
    co_await Resource::Charge_full();
    // The refill's balances show on the map's buttons (its sweep counter).
    Lobby_map::SetUI_btns();
    co_await Lobby_shop_tap::Set_random_unit_goods();
    Lobby_map::Charge_infiniteFailReward().Detach();  // not awaited
    // The daily quest reset writes the day stamp, so the refill runs once a day.
    co_await Quest::Init_dailyQuest();
    Dialog_adStamp::Init_daily();
    co_await TimeManager_stamp::Check(Resource::kStampDeathstone, 0);
}

engine::Task<void> Check_weeklyItems() {
    if (isChecking_weeklyItems) co_return;
    BusyFlag busy(isChecking_weeklyItems);
    const bool checkedThisWeek = co_await TimeManager_stamp::IsCheckedThisWeek_weekly();
    if (checkedThisWeek) co_return;
    // The weekly quest reset writes the week stamp.
    co_await Quest::Init_weeklyQuest();
}

void SetUI() {
    SetUp();
    for (const auto& [name, textId] : kMenuLabels)
        if (engine::GameObject* label = Child(btns(name), "t"))
            if (auto* t = label->GetComponent<engine::ui::Text>()) tool::SetLabel(*t, json::strUI(textId));
    if (engine::GameObject* post = hud ? engine::Get(*hud, "top/btn_post") : nullptr)
        post->SetActive(zavod::loginType_current != "guest");
    Set_menu_selector("map");
}

void Set_menu_selector(std::string_view name) {
    SetUp();
    for (const std::string& menu : menu_names)
        if (engine::GameObject* selector = Child(btns(menu), "selector")) selector->SetActive(menu == name);
}

void Show_hud() {
    if (engine::GameObject* h = trHud()) tool::ShowLayout(*h);
}

void Hide_hud() {
    if (engine::GameObject* h = trHud()) tool::HideLayout(*h);
}

void Hide_windowAll() {
    SetUp();
    tool::tshow("HIDE WINDOW ALL");
    for (const std::string& name : window_names)
        if (engine::GameObject* w = trWindows(name)) w->SetActive(false);
}

}  // namespace qm::Lobby
