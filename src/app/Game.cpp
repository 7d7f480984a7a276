#include "app/Game.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "accounts/InputText.h"
#include "accounts/InputText_email.h"
#include "accounts/InputText_password.h"
#include "core/GameTypes.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "engine/nav/NavTypes.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Display.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Presentation.h"
#include "engine/storage/Storage.h"
#include "game/Boot.h"
#include "game/Splash.h"
#include "meta/Gdpr.h"
#include "meta/Item_quest.h"
#include "meta/News_item.h"
#include "meta/News_ui.h"
#include "services/Services.h"

namespace app {
namespace {

template <class T>
void RegisterPlain(const char* name) {
    engine::ComponentTypes::Register(name, [](engine::GameObject& obj, const nlohmann::json&, std::string&) {
        obj.AddComponent<T>();
        return true;
    });
}

// The game's own components that the scene layout names.
void RegisterGameTypes(bool startup) {
    qm::GameTypes::RegisterAll();
    // Rows and fields that a layout may carry; their owners call their set-up.
    RegisterPlain<qm::News_ui>("News_ui");
    RegisterPlain<qm::News_item>("News_item");
    RegisterPlain<qm::Item_quest>("Item_quest");
    RegisterPlain<qm::Gdpr>("Gdpr");
    RegisterPlain<qm::InputText>("InputText");
    RegisterPlain<qm::InputText_email>("InputText_email");
    RegisterPlain<qm::InputText_password>("InputText_password");
    engine::ComponentTypes::Register("Splash",
                                     [startup](engine::GameObject& obj, const nlohmann::json&, std::string&) {
                                         // Without the start-up chain the splash would only cover the screen.
                                         if (startup)
                                             obj.AddComponent<qm::Splash>();
                                         else
                                             obj.SetActive(false);
                                         return true;
                                     });
}

// Whether the device's sign-in record names the account of an earlier session (the open id
// the last sign-in stored), read straight from the store before the game loads the record.
bool SignedInBefore(const engine::KeyValueStore& prefs) {
    nlohmann::json record = nlohmann::json::parse(prefs.GetString("info_account"), nullptr, false);
    if (!record.is_object()) return false;
    auto openId = record.find("zavod_openId");
    return openId != record.end() && openId->is_string() && !openId->get<std::string>().empty();
}

}  // namespace

Game::Game(GameConfig config) : config_(std::move(config)) {
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
    if (ec)
        throw std::runtime_error("cannot make the data folder '" + config_.dataDir + "': " + ec.message());
    storage_ = std::make_unique<engine::Storage>(config_.dataDir);
    engine::Device::SetOverrides(config_.device);
    engine::UrlOpener::SetDesktop(!config_.headless);

    engine::RuntimeOptions opts;
    opts.headless = config_.headless;
    opts.seed = config_.seed;
    runtime_ = std::make_unique<engine::Runtime>(std::move(opts));
    // Layout and template files may declare these components by name.
    engine::AudioSource::RegisterType();
    engine::RegisterNavigationTypes();
    engine::Physics2D::RegisterComponentTypes();
    qm::Boot::Install_hooks();
    RegisterGameTypes(config_.startup);
    if (config_.headless) engine::DeviceClock::Set(config_.deviceClockStartMs);
    http_ = std::make_unique<engine::HttpClient>(*runtime_);
    services::ServicesConfig servicesConfig;
    servicesConfig.dataDir = config_.dataDir;
    servicesConfig.deviceId = engine::Device::DeviceId();
    servicesConfig.signedInBefore = SignedInBefore(storage_->prefs());
    services_ = std::make_unique<services::Services>(std::move(servicesConfig));

    engine::ScreenSize size = config_.device.screen.value_or(engine::Device::kDefaultScreen);
    if (!config_.headless) {
        std::string error;
        window_ = engine::SdlWindow::Open(*runtime_, "Quillmarch", size.width, size.height, &error);
        if (!window_) throw std::runtime_error(error);
        engine::Device::UseWindow(window_->window());
    }
    // The window mode and sync go to the window; a headless run only records them.
    engine::Display::UseWindow(window_ ? window_->window() : nullptr, window_ ? window_->renderer() : nullptr,
                               size);

    // After the window, so that its events are pumped before the input system reads them.
    engine::render::PresentationOptions po;
    po.width = size.width;
    po.height = size.height;
    po.windowRenderer = window_ ? window_->renderer() : nullptr;
    po.fontFolder = config_.fontDir;
    if (po.fontFolder.empty())
        if (const char* dir = std::getenv("QM_FONT_DIR")) po.fontFolder = dir;
    presentation_ = std::make_unique<engine::render::Presentation>(*runtime_, po);

    engine::Templates::SetLoader(engine::assets::LayoutLoader::LoadTemplate);
    std::filesystem::path scene = config_.sceneDir;
    if (scene.empty())
        if (const char* dir = std::getenv("QM_SCENE_DIR")) scene = dir;
    if (scene.empty()) scene = engine::assets::Root() / "scene";
    runtime_->SetSceneBuilder([scene] {
        // The scene layout; a missing folder is an empty scene.
        engine::assets::LayoutLoader::LoadScene(engine::SceneRoot(), scene);
    });
    engine::LogInfo("Quillmarch started (" + std::string(config_.headless ? "headless" : "window") +
                    ", data folder " + config_.dataDir + ")");
}

Game::~Game() {
    runtime_->FinishQuit();
    services_.reset();
    http_.reset();
    presentation_.reset();
    engine::Device::UseWindow(nullptr);
    engine::Display::UseWindow(nullptr, nullptr, {});
    window_.reset();
    runtime_.reset();
    storage_.reset();
    // After the scene: its sources hold clips of the device.
    engine::Audio::Shutdown();
}

}  // namespace app
