#include "app/Game.h"

#include <filesystem>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/SdlWindow.h"

namespace app {

Game::Game(GameConfig config) : config_(std::move(config)) {
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
    if (ec) throw std::runtime_error("cannot make the data folder '" + config_.dataDir + "': " + ec.message());

    engine::RuntimeOptions opts;
    opts.headless = config_.headless;
    opts.seed = config_.seed;
    runtime_ = std::make_unique<engine::Runtime>(std::move(opts));
    // Layout and template files may declare the physics components by name.
    engine::Physics2D::RegisterComponentTypes();
    if (config_.headless) engine::DeviceClock::Set(config_.deviceClockStartMs);

    if (!config_.headless) {
        std::string error;
        window_ = engine::SdlWindow::Open(*runtime_, "Quillmarch", 540, 960, &error);
        if (!window_) throw std::runtime_error(error);
    }

    runtime_->SetSceneBuilder([] {
        // The scene starts empty; the game's layers are added as they are built.
    });
    engine::LogInfo("Quillmarch started (" + std::string(config_.headless ? "headless" : "window") +
                    ", data folder " + config_.dataDir + ")");
}

Game::~Game() {
    runtime_->FinishQuit();
    window_.reset();
    runtime_.reset();
}

}  // namespace app
