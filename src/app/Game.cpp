#include "app/Game.h"

#include <filesystem>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/HttpClient.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/SdlWindow.h"
#include "engine/storage/Storage.h"
#include "services/Services.h"

namespace app {

Game::Game(GameConfig config) : config_(std::move(config)) {
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
    if (ec) throw std::runtime_error("cannot make the data folder '" + config_.dataDir + "': " + ec.message());
    storage_ = std::make_unique<engine::Storage>(config_.dataDir);
    engine::Device::SetOverrides(config_.device);
    engine::UrlOpener::SetDesktop(!config_.headless);

    engine::RuntimeOptions opts;
    opts.headless = config_.headless;
    opts.seed = config_.seed;
    runtime_ = std::make_unique<engine::Runtime>(std::move(opts));
    engine::AudioSource::RegisterType();
    engine::RegisterNavigationTypes();
    // Layout and template files may declare the physics components by name.
    engine::Physics2D::RegisterComponentTypes();
    if (config_.headless) engine::DeviceClock::Set(config_.deviceClockStartMs);
    http_ = std::make_unique<engine::HttpClient>(*runtime_);
    services::ServicesConfig servicesConfig;
    servicesConfig.dataDir = config_.dataDir;
    servicesConfig.deviceId = engine::Device::DeviceId();
    services_ = std::make_unique<services::Services>(std::move(servicesConfig));

    if (!config_.headless) {
        std::string error;
        engine::ScreenSize size = config_.device.screen.value_or(engine::Device::kDefaultScreen);
        window_ = engine::SdlWindow::Open(*runtime_, "Quillmarch", size.width, size.height, &error);
        if (!window_) throw std::runtime_error(error);
        engine::Device::UseWindow(window_->window());
    }

    runtime_->SetSceneBuilder([] {
        // The scene starts empty; the game's layers are added as they are built.
    });
    engine::LogInfo("Quillmarch started (" + std::string(config_.headless ? "headless" : "window") +
                    ", data folder " + config_.dataDir + ")");
}

Game::~Game() {
    runtime_->FinishQuit();
    services_.reset();
    http_.reset();
    engine::Device::UseWindow(nullptr);
    window_.reset();
    runtime_.reset();
    storage_.reset();
    // After the scene: its sources hold clips of the device.
    engine::Audio::Shutdown();
}

}  // namespace app
