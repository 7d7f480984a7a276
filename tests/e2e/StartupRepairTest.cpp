// Start-ups that meet a damaged or silent source: the sheet cache, the sheet server and the
// packaged build-flag file. Each is played from launch, as the player meets it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Dialog_system.h"
#include "core/Value.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/assets/Assets.h"
#include "engine/storage/Storage.h"
#include "playerdata/prefs.h"
#include "sheets/json_downloader.h"
#include "support/GameSheets.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

const std::string kSystemDialog = "canvas/ui_new/dialog/dialog_system";
const std::string kSplash = "canvas/ui_new/splash";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

qmtest::Fixture Start() {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    return f;
}

// A key-value store file that holds the stored size of one sheet, as the last download left it.
std::string PrefsWithSheetSize(const std::string& key, int64_t size) {
    qmtest::TempDir dir;
    {
        engine::Storage storage(dir.path());
        prefs::Set_data(json_downloader::SizeKey(key), "long", Value(size));
    }
    return ReadFile(fs::path(dir.path()) / engine::KeyValueStore::kFileName);
}

struct DamagedCache {
    const char* name;
    std::function<std::string(std::string)> damage;  // the sheet text → the cache file's bytes
    std::vector<std::string> errors;                 // what the start logs about it
};

class DamagedSheetCache : public ::testing::TestWithParam<DamagedCache> {};

// The stored size still equals the server's length, so the cache test alone would take the
// damaged file at every start.
TEST_P(DamagedSheetCache, IsDownloadedAgainAndPlayGoesOn) {
    const std::string sheet = qmtest::ReadGameSheet("5630_data.json");
    const auto size = static_cast<int64_t>(sheet.size());
    qmtest::Fixture f = Start();
    f.With("prefs.sqlite", PrefsWithSheetSize("data", size))
        .With(json_downloader::GetSaveFilePath("data"), GetParam().damage(sheet));
    qmtest::TestGame game(f);
    for (const auto& e : GetParam().errors) game.ExpectError(e);
    qmtest::ReachLobbyAsGuest(game);
    EXPECT_TRUE(game.ExpectInactive(kSystemDialog));
    EXPECT_TRUE(ReadFile(fs::path(game.DataDir()) / json_downloader::GetSaveFilePath("data")) == sheet)
        << "the cache holds the server's text again";
    auto stored = prefs::Get_data(json_downloader::SizeKey("data"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->AsLong(), size);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, DamagedSheetCache,
    ::testing::Values(DamagedCache{"CutShort",
                                   [](std::string s) { return s.substr(0, s.size() / 2); },
                                   {"sheet data: the cache file downloaded/data.json holds"}},
                      DamagedCache{
                          "ZeroedBlockOfTheSameSize",
                          [](std::string s) { return s.replace(s.size() / 2, 512, std::string(512, '\0')); },
                          {"sheet data: not a JSON object", "sheet data: the cached copy does not load"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Accepts connections and never answers: the kernel completes them on the listening socket,
// and nobody reads what is sent.
class SilentServer {
  public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Sets the sheet settings for one test and puts them back after it.
struct SheetSettings {
    std::string url = configs::URL_SHEET;
    double size = configs::TIMEOUT_SHEET_SIZE, download = configs::TIMEOUT_SHEET_DOWNLOAD;
    ~SheetSettings() {
        configs::URL_SHEET = url;
        configs::TIMEOUT_SHEET_SIZE = size;
        configs::TIMEOUT_SHEET_DOWNLOAD = download;
    }
};

TEST(Startup, ASheetServerThatNeverAnswersEndsInTheRetryMessageWithinTheTimeOuts) {
    SilentServer server;
    SheetSettings keep;
    configs::URL_SHEET = server.Base();
    configs::TIMEOUT_SHEET_SIZE = 1.5;
    configs::TIMEOUT_SHEET_DOWNLOAD = 1;
    ASSERT_EQ(config_system::urls().at("notice"), server.Base() + "/notice.json")
        << "the sheet addresses were fixed by an earlier start in this process";
    qmtest::TestGame game(Start());
    game.ExpectError("system error (message 3)");
    auto asking = [] {
        for (const auto& m : tool::messages())
            if (m.find("URL : ") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(game.Runtime().RunUntil(asking, 10)) << "the start reaches the sheets";
    const double askedAt = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(game.WaitActive(kSystemDialog, 10));
    const double waited = engine::Time::realtimeSinceStartup() - askedAt;
    EXPECT_GE(waited, 2.5 - 0.1);
    EXPECT_LE(waited, 2.5 + 0.5) << "the size request and the download each gave up at their time-out";
    EXPECT_TRUE(engine::LogContains("system error (message 3)")) << "the retry message";
    EXPECT_TRUE(game.ExpectText(kSystemDialog + "/layout/t_desc", Dialog_system::TextOf(3, "english")));
    EXPECT_TRUE(game.ExpectActive(kSplash)) << "start-up waits behind the message";
    EXPECT_TRUE(game.Press(kSystemDialog + "/layout/btns/btn_ok"));
    EXPECT_TRUE(game.Runtime().quitRequested());
}

// Points the packaged assets at a copy of the game's with one file replaced, for one test.
class PackagedFiles {
  public:
    PackagedFiles(const std::string& name, const std::string& contents) : old_(engine::assets::Root()) {
        for (const auto& entry : fs::directory_iterator(QM_ASSETS_DIR))
            if (entry.path().filename() != name)
                fs::create_symlink(entry.path(), fs::path(dir_.path()) / entry.path().filename());
        std::ofstream(fs::path(dir_.path()) / name, std::ios::binary) << contents;
        engine::assets::SetRoot(dir_.path());
    }
    ~PackagedFiles() { engine::assets::SetRoot(old_); }

  private:
    qmtest::TempDir dir_;
    fs::path old_;
};

// The first step reads the packaged build flags before anything waits; its failure message
// must outlast the splash's own set-up.
TEST(Startup, ABrokenBuildFlagFileLeavesItsMessageOnScreen) {
    PackagedFiles packaged("configs_sys.txt", "this is not Base64 of a packed flag list");
    qmtest::Fixture f = Start();
    // The splash starts the chain while the scene is built.
    f.bootErrors = {"start-up stopped at INIT_CONFIG", "system error INIT_CONFIG (message 3)"};
    qmtest::TestGame game(f);
    game.WaitReal(2);
    EXPECT_TRUE(game.ExpectActive(kSystemDialog));
    EXPECT_TRUE(game.ExpectActive(kSplash));
    EXPECT_TRUE(game.Press(kSystemDialog + "/layout/btns/btn_ok")) << "its button is reachable";
    EXPECT_TRUE(game.Runtime().quitRequested());
}

}  // namespace
