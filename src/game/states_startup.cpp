#include "game/states_startup.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "accounts/Dialog_login.h"
#include "accounts/anal.h"
#include "accounts/firebase.h"
#include "accounts/firebase_remote.h"
#include "backend/zavod.h"
#include "core/Dialog_system.h"
#include "core/configs.h"
#include "core/time.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "game/Ingame.h"
#include "game/System_checker.h"
#include "lobby/Title.h"
#include "lobby/ads.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "sheets/json_downloader.h"

namespace qm::states {
namespace {

// The step of the start-up chain that runs now; an exception names it in the error code.
std::string currentStep;
const engine::StartValues startValues{currentStep};

void Step(std::string name) {
    currentStep = std::move(name);
}

// The end of a start that a step's exception stopped: the log line and the error message.
void Stopped(const std::string& step, const std::string& what) {
    engine::LogError(fmt::format("start-up stopped at {}: {}", step, what));
    Dialog_system::Show_error(step);
}

engine::GameObject* UiChild(const char* path) {
    engine::GameObject* ui = v::trUI_new();
    return ui ? engine::Find(*ui, path) : nullptr;
}

engine::Task<void> RunChain() {
    // 1: build flags (the packaged flag file) and the debug panel.
    Step("INIT_CONFIG");
    config_system::Pre();
    // The sheet addresses are fixed here, before the remote values can change the base.
    config_system::urls();
    // 2-3: the authentication service, then the remote switches and limits.
    Step("INIT_FIREBASE");
    co_await firebase::Init();
    Step("INIT_REMOTE");
    co_await firebase_remote::FetchRemoteConfigData();
    // 4: maintenance first, kick-all only when maintenance is off.
    Step("INIT_SWITCHES");
    if (System_checker::Check_isBreaktime()) co_return;
    if (System_checker::Check_isUsersKickAll()) co_return;
    // 5.
    System_checker::Check_isNotice();
    // 6: the sign-in record.
    Step("INIT_ACCOUNT");
    userData::Load_info_account();
    // 7: without a network the test itself puts the message up (once); it stays up and
    // start-up goes on underneath.
    Step("INIT_NETWORK");
    tool::is_online();
    // 8: the trusted clock; its repeating tasks start with it.
    Step("INIT_CLOCK");
    if (!states::time) {
        engine::GameObject* host = v::trSystem();
        if (!host) throw std::runtime_error("no service host \"_system\" in the scene");
        states::time = &host->AddComponent<qm::time>();
    }
    // 9.
    co_await states::time->getNow();
    Set_barStarter(0.1f);
    // 10.
    Step("INIT_ZAVOD");
    co_await zavod::Pre();
    Set_barStarter(0.2f);
    // 11.
    Step("INIT_SETTINGS");
    userData_sys::Load();
    Set_barStarter(0.3f);
    // 12.
    Step("INIT_VERSION");
    if (!Check_appVersion()) co_return;
    Set_barStarter(0.4f);
    // 13.
    Step("INIT_ANALYTICS");
    co_await anal::Pre();
    Set_barStarter(0.5f);
    // 14.
    Step("INIT_SHEETS");
    bool loaded = co_await json::Download();
    if (!loaded) co_return;  // the sheet's own error is on screen
    Set_barStarter(0.8f);
    // 15: sign-in (automatic or the panel), the title, and the splash goes.
    Step("INIT_TITLE");
    Dialog_login::Show("title");
    Title::Show();
    if (engine::GameObject* splash = engine::FindActive("splash")) engine::Destroy(*splash, 0.1);
    Step("");
}

}  // namespace

void Pre() {
    engine::Application::SetTargetFrameRate(60);
    stateScene = "preparing";
    if (engine::GameObject* login = Dialog_login::tr()) login->SetActive(false);
    Init();
}

engine::Task<void> Init() {
    try {
        co_await RunChain();
    } catch (const std::exception& e) {
        // A step that throws would otherwise leave the splash up with nothing to press.
        Stopped(currentStep.empty() ? "INIT" : currentStep, e.what());
    }
}

engine::Task<void> Guard(std::string step, engine::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        Stopped(step, e.what());
    }
}

void Set_barStarter(float fill) {
    engine::GameObject* splash = engine::FindActive("splash");
    if (!splash) return;
    engine::GameObject* bar = engine::Find(*splash, "progress/bar");
    if (!bar) return;
    if (auto* image = bar->GetComponent<engine::ui::Image>()) image->SetFillAmount(fill);
    engine::LogInfo(fmt::format("start-up: splash bar {:.2f}", fill));
}

bool Check_appVersion() {
    std::string version = engine::Device::AppVersion();
    userData::data_sys["last_version"] = version;
    if (configs::VERSION_MIN <= tool::ToFloat(version)) {
        tool::tshow("<color=yellow>CHECKED. VERSION OK</color>");
        return true;
    }
    tool::tshow("<color=orange>ERROR. VERSION LOW</color>");
    userData::Add_log("50");
    Dialog_system::Show_versionUpdate();
    return false;
}

namespace {
engine::Task<void> PrepareSteps() {
    bool ok = co_await CheckActivity();
    if (!ok) co_return;
    Set_barStarter(0.85f);
    ads::Pre();
    Prepare_scene();
}
}  // namespace

engine::Task<void> Prepare() {
    co_await Guard("PREPARE", PrepareSteps());
}

engine::Task<bool> CheckActivity() {
    auto read = Resource::getValue("xx");
    std::optional<int> flag = co_await std::move(read);
    if (!flag) {
        // Without the flag the account cannot be let in; the backend is out of reach.
        Dialog_system::Show_needInternet();
        co_return false;
    }
    if (*flag <= 0) co_return true;
    Dialog_system::Show_error("18");
    co_return false;
}

void Prepare_scene() {
    engine::GameObject* ui = v::trUI_new();
    if (!ui) throw std::runtime_error("no interface root \"canvas/ui_new\" in the scene");
    for (const char* group : {"window", "dialog"})
        if (engine::GameObject* parent = engine::Find(*ui, group))
            for (engine::GameObject* child : parent->Children()) child->SetActive(false);
    for (const char* name : {"dialog_login", "dialog_notice", "toast"})
        if (engine::GameObject* obj = UiChild(name)) obj->SetActive(false);
    if (engine::GameObject* bg = UiChild("window/bg")) bg->SetActive(true);
    Begin();
}

void Begin() {
    tool::tshow("!STATES BEGIN.");
    if (engine::GameObject* world = v::trIngame()) world->SetPosition({0, 0, 0});
    v::SetFonts();
    engine::GameObject* host = v::trSystem();
    if (!host) throw std::runtime_error("no service host \"_system\" in the scene");
    if (host->GetComponent<Ingame>()) return;
    Ingame& ingame = host->AddComponent<Ingame>();
    ingame.Pre();
}

}  // namespace qm::states
