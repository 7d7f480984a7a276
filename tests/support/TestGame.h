#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Driver.h"
#include "app/Game.h"
#include "engine/Log.h"
#include "engine/device/DeviceOverrides.h"

// Boots the whole game headless for an end-to-end test: a fresh temporary data folder
// with the fixture's files in it, a fixed random seed and the virtual clock. It offers the
// same verbs as a scenario script. Any error logged while it runs fails the test, unless
// the test said it expects it (ExpectError), and every expected error must show up.
namespace qmtest {

struct Fixture {
    // Files written into the data folder before the game boots: relative path, contents.
    std::vector<std::pair<std::string, std::string>> files;
    uint64_t seed = 1234;
    // Run the game's start-up chain from the splash; off, the scene comes up without it.
    bool startup = false;
    // Another scene layout folder than the game's.
    std::string sceneDir;
    // Error lines expected while the game boots (ExpectError for the boot itself).
    std::vector<std::string> bootErrors;
    // Device facts of the test device: online, English, a phone-sized screen, fixed id.
    engine::DeviceOverrides device = DefaultDevice();

    static engine::DeviceOverrides DefaultDevice() {
        engine::DeviceOverrides d;
        d.online = true;
        d.language = "en";
        d.screen = engine::ScreenSize{540, 960};
        d.deviceId = "test-device";
        d.model = "test-model";
        return d;
    }

    static Fixture NewDevice() { return {}; }
    Fixture& With(std::string path, std::string contents) {
        files.emplace_back(std::move(path), std::move(contents));
        return *this;
    }
};

class TestGame {
  public:
    explicit TestGame(Fixture fixture = Fixture::NewDevice());
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    engine::Runtime& Runtime() { return game_->runtime(); }
    app::Driver& Driver() { return *driver_; }
    const std::string& DataDir() const { return dataDir_; }

    // An error line containing `text` is expected; it must appear before the test ends.
    void ExpectError(std::string text) { expectedErrors_.emplace_back(std::move(text), false); }

    // The script verbs; each answers true when it held (and records a test failure if not).
    bool WaitReal(double s) { return Check(driver_->WaitReal(s)); }
    bool WaitGame(double s) { return Check(driver_->WaitGame(s)); }
    bool WaitFrames(int64_t n) { return Check(driver_->WaitFrames(n)); }
    bool WaitActive(const std::string& p, double s = app::Driver::kDefaultWaitSeconds) {
        return Check(driver_->WaitActive(p, s));
    }
    bool WaitInactive(const std::string& p, double s = app::Driver::kDefaultWaitSeconds) {
        return Check(driver_->WaitInactive(p, s));
    }
    bool WaitText(const std::string& p, const std::string& t, double s = app::Driver::kDefaultWaitSeconds) {
        return Check(driver_->WaitText(p, t, s));
    }
    bool ExpectActive(const std::string& p) { return Check(driver_->ExpectActive(p)); }
    bool ExpectInactive(const std::string& p) { return Check(driver_->ExpectInactive(p)); }
    bool ExpectText(const std::string& p, const std::string& t) { return Check(driver_->ExpectText(p, t)); }
    bool ExpectLog(const std::string& t) { return Check(driver_->ExpectLog(t)); }
    bool SetClock(const std::string& stamp) { return Check(driver_->SetClock(stamp)); }
    bool Press(const std::string& p) { return Check(driver_->Press(p)); }
    bool Drag(const std::string& p, float x, float y) { return Check(driver_->Drag(p, x, y)); }
    bool Type(const std::string& p, const std::string& t) { return Check(driver_->Type(p, t)); }
    bool Screenshot(const std::string& f) { return Check(driver_->Screenshot(f)); }

  private:
    bool Check(const app::Result& r);
    void OnLog(const engine::LogLine& line);

    std::string dataDir_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Driver> driver_;
    int listener_ = 0;
    std::vector<std::string> unexpectedErrors_;
    std::vector<std::pair<std::string, bool>> expectedErrors_;
};

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace qmtest
