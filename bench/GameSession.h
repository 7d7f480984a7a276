#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Game.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

// The whole game booted headless the way the end-to-end tests boot it (the virtual clock, a
// fixed seed, an English phone-sized device that is online, a fresh data folder that goes
// when the session does), for the benchmarks that play it: the driver acts through the real
// input path, and error lines are counted. A verb that fails ends the program with the
// reason, since a figure from a run that went wrong would mean nothing.
namespace bench {

class GameSession {
  public:
    explicit GameSession(uint64_t seed = 1234) {
        engine::SetLogEcho(false);
        listener_ = engine::AddLogListener([this](const engine::LogLine& l) {
            if (l.level != engine::LogLevel::Error) return;
            if (errors_.size() < kKeptErrors) errors_.push_back(l.text);
            ++errorCount_;
        });
        static int counter = 0;
        dataDir_ = std::filesystem::temp_directory_path().string() + "/quillmarch-bench-" +
                   std::to_string(getpid()) + "-" + std::to_string(counter++);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        app::GameConfig config;
        config.headless = true;
        config.dataDir = dataDir_;
        config.seed = seed;
        config.startup = true;
        config.device.online = true;
        config.device.language = "en";
        config.device.screen = engine::ScreenSize{540, 960};
        config.device.deviceId = "bench-device";
        config.device.model = "bench-model";
        game_ = std::make_unique<app::Game>(config);
        driver_ = std::make_unique<app::Driver>(game_->runtime());
    }

    ~GameSession() {
        driver_.reset();
        game_.reset();
        engine::RemoveLogListener(listener_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Runtime& runtime() { return game_->runtime(); }
    app::Driver& driver() { return *driver_; }

    // Error lines logged so far, and the first few of them.
    long errorCount() const { return errorCount_; }
    const std::vector<std::string>& errors() const { return errors_; }

    // Ends the program when a verb did not hold.
    static void Require(const app::Result& r, const std::string& what) {
        if (r) return;
        std::fprintf(stderr, "%s: %s\n", what.c_str(), r.message.c_str());
        std::exit(1);
    }

    // From the first launch through consent, a guest sign-in, the notice and the title's start
    // button to the stage map, as a new player goes.
    void ReachLobbyAsGuest() {
        const std::string ui = "canvas/ui_new/";
        app::Driver& d = *driver_;
        Require(d.WaitActive(ui + "dialog_login", 10), "the sign-in panel");
        Require(d.Press(ui + "dialog_login/layout/agree_privacy/btn_agree"), "consent");
        Require(d.Press(ui + "dialog_login/layout/btns/btn_guest"), "guest sign-in");
        Require(d.WaitActive(ui + "dialog_notice", 10), "the notice");
        Require(d.Press(ui + "dialog_notice/layout/btns/btn_ok"), "closing the notice");
        Require(d.WaitReal(1), "a second");
        Require(d.WaitInactive(ui + "waiting", 10), "the waiting overlay");
        Require(d.Press(ui + "title/layout/btns/btn_start"), "the title's start");
        Require(d.WaitReal(3.5), "the black fade");
        Require(d.WaitActive(ui + "window/map", 5), "the stage map");
    }

  private:
    static constexpr size_t kKeptErrors = 10;
    std::string dataDir_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Driver> driver_;
    int listener_ = 0;
    long errorCount_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace bench
