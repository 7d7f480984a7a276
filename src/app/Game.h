#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/device/DeviceOverrides.h"

// The whole game booted on a runtime: the desktop executable, the scenario runner and the
// end-to-end tests all start it this way, headless or in a window.
namespace engine {
class HttpClient;
class SdlWindow;
class Storage;
namespace render {
class Presentation;
}
}  // namespace engine
namespace services {
class Services;
}

namespace app {

struct GameConfig {
    bool headless = true;
    std::string dataDir;
    uint64_t seed = 1;
    // Headless runs start the device clock here (UTC ms) unless a script sets it.
    int64_t deviceClockStartMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
    // Device facts fixed instead of read from the machine; the screen size there is the
    // window's size, or the off-screen picture's when headless (540 × 960 when unset).
    engine::DeviceOverrides device;
    // Where font files are looked for first; empty: $QM_FONT_DIR, else their Debian paths.
    std::string fontDir;
    // The scene layout folder; empty: $QM_SCENE_DIR, else assets/scene.
    std::string sceneDir;
    // Run the start-up chain from the splash (the game always does; tests of one screen
    // boot the scene without it).
    bool startup = true;
};

class Game {
  public:
    // Boots the game; throws std::runtime_error when the data folder or window cannot be made.
    explicit Game(GameConfig config);
    ~Game();

    engine::Runtime& runtime() { return *runtime_; }
    // The outside-service stand-ins, made on the runtime with the data folder.
    services::Services& services() { return *services_; }
    engine::render::Presentation& presentation() { return *presentation_; }
    const GameConfig& config() const { return config_; }
    engine::Storage& storage() { return *storage_; }
    engine::HttpClient& http() { return *http_; }

  private:
    GameConfig config_;
    std::unique_ptr<engine::Storage> storage_;  // outlives the runtime: quit hooks save
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::HttpClient> http_;
    std::unique_ptr<services::Services> services_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::render::Presentation> presentation_;
};

}  // namespace app
