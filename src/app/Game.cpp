#include "app/Game.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Presentation.h"

namespace app {

Game::Game(GameConfig config) : config_(std::move(config)) {
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
    if (ec) throw std::runtime_error("cannot make the data folder '" + config_.dataDir + "': " + ec.message());

    engine::RuntimeOptions opts;
    opts.headless = config_.headless;
    opts.seed = config_.seed;
    runtime_ = std::make_unique<engine::Runtime>(std::move(opts));
    if (config_.headless) engine::DeviceClock::Set(config_.deviceClockStartMs);

    if (!config_.headless) {
        std::string error;
        window_ = engine::SdlWindow::Open(*runtime_, "Quillmarch", config_.screenWidth, config_.screenHeight, &error);
        if (!window_) throw std::runtime_error(error);
    }

    // After the window, so that its events are pumped before the input system reads them.
    engine::render::PresentationOptions po;
    po.width = config_.screenWidth;
    po.height = config_.screenHeight;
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
    presentation_.reset();
    window_.reset();
    runtime_.reset();
}

}  // namespace app
