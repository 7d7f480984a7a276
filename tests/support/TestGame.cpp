/*
 * Builds a game on a data folder of its own, watches its error log while it lives, and settles the
 * outcome when it is destroyed. Log lines reach OnLog, which sorts errors into expected and
 * unexpected; the destructor reports both kinds of mismatch. Folders are removed afterwards,
 * except a game's folder when the test failed.
 */
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/Log.h"

namespace qmtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string base = fs::temp_directory_path().string() + "/quillmarch-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

TestGame::TestGame(Fixture fixture) {
    static thread_local int counter = 0;
    // Process id and counter keep names apart: the first two games of process 4321 end in "4321-0"
    // and "4321-1". Leftovers under a reused id are cleared below.
    dataDir_ = fs::temp_directory_path().string() + "/quillmarch-e2e-" + std::to_string(getpid()) + "-" +
               std::to_string(counter++);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    fs::create_directories(dataDir_);
    for (auto& [rel, contents] : fixture.files) {
        fs::path p = fs::path(dataDir_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << contents;
    }
    // Expectations and listener are in place before the game is made, so errors logged during boot
    // are judged too.
    for (auto& text : fixture.bootErrors) ExpectError(text);
    listener_ = engine::AddLogListener([this](const engine::LogLine& l) { OnLog(l); });
    app::GameConfig config;
    config.headless = true;
    config.dataDir = dataDir_;
    config.seed = fixture.seed;
    config.startup = fixture.startup;
    config.sceneDir = fixture.sceneDir;
    config.device = fixture.device;
    game_ = std::make_unique<app::Game>(config);
    driver_ = std::make_unique<app::Driver>(game_->runtime());
}

TestGame::~TestGame() {
    // The driver works on the game's runtime, so it goes first. The listener stays until the game
    // is gone, to catch errors logged at shutdown.
    driver_.reset();
    game_.reset();
    engine::RemoveLogListener(listener_);
    for (auto& e : unexpectedErrors_) ADD_FAILURE() << "error logged during the test: " << e;
    for (auto& [text, seen] : expectedErrors_)
        if (!seen) ADD_FAILURE() << "expected an error line containing '" << text << "'";
    std::error_code ec;
    // Asked after the failures above are added, so they keep the folder as well.
    if (!::testing::Test::HasFailure())
        fs::remove_all(dataDir_, ec);
    else
        std::fprintf(stderr, "data folder kept for inspection: %s\n", dataDir_.c_str());
}

void TestGame::OnLog(const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Error) return;
    // The first expectation whose text occurs in the line takes it, and may take many lines.
    for (auto& [text, seen] : expectedErrors_)
        if (line.text.find(text) != std::string::npos) {
            seen = true;
            return;
        }
    unexpectedErrors_.push_back(line.text);
}

bool TestGame::Check(const app::Result& r) {
    if (!r.ok) ADD_FAILURE() << r.message;
    return r.ok;
}

}  // namespace qmtest
