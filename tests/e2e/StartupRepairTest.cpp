// Start-ups that meet a damaged, empty or silent source: the sheet cache, the sheet server,
// the packaged build-flag file and the stand-in services' own files. Each is played from
// launch, as the player meets it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backend/zavod.h"
#include "core/Dialog_system.h"
#include "core/Value.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/assets/Assets.h"
#include "engine/storage/Storage.h"
#include "game/Ingame.h"
#include "services/LocalBackend.h"
#include "services/LocalIdentity.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "sheets/json_downloader.h"
#include "support/GameSheets.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

const std::string kSystemDialog = "canvas/ui_new/dialog/dialog_system";
const std::string kSplash = "canvas/ui_new/splash";
const std::string kUi = "canvas/ui_new/";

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

services::LocalBackend& Backend() {
    return services::Services::Current()->backend();
}

// Identity records that hold a user, cut to their first page as a disk that lost the rest.
std::string IdentityCutShort() {
    qmtest::TempDir dir;
    {
        services::LocalIdentity identity({dir.path(), QM_ASSETS_DIR});
        EXPECT_FALSE(identity.testAccounts().empty()) << "the packaged test accounts";
        for (const auto& account : identity.testAccounts()) identity.UserOf(account, true);
    }
    const std::string whole = ReadFile(fs::path(dir.path()) / services::LocalIdentity::kFileName);
    EXPECT_GT(whole.size(), 4096u);
    return whole.substr(0, 4096);
}

struct DamagedIdentity {
    const char* name;
    std::string (*bytes)();
};

class DamagedIdentityRecords : public ::testing::TestWithParam<DamagedIdentity> {};

TEST_P(DamagedIdentityRecords, AreMovedAsideAndAGuestPlays) {
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    qmtest::Fixture f = Start().With(services::LocalIdentity::kFileName, bytes);
    f.bootErrors = {"identity stand-in: "};
    qmtest::TestGame game(f);
    qmtest::ReachLobbyAsGuest(game);
    const fs::path records = fs::path(game.DataDir()) / services::LocalIdentity::kFileName;
    EXPECT_TRUE(ReadFile(records.string() + ".broken") == bytes) << "the damaged bytes are kept";
    EXPECT_TRUE(fs::exists(records)) << "a fresh file took their place";
    EXPECT_EQ(Backend().Accounts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, DamagedIdentityRecords,
    ::testing::Values(DamagedIdentity{"Garbage", [] { return std::string("not a database, just bytes\n"); }},
                      DamagedIdentity{"CutShort", IdentityCutShort}),
    [](const auto& test) { return std::string(test.param.name); });

using Files = std::vector<std::pair<std::string, std::string>>;

// The files of a data folder whose relative path `keep` accepts, as a kill would leave them
// (no SQLite shared-memory index: it is rebuilt on open).
Files Snapshot(const std::string& dataDir, const std::function<bool(const std::string&)>& keep) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), dataDir).string();
        if (!rel.ends_with("-shm") && keep(rel)) files.emplace_back(rel, ReadFile(entry.path()));
    }
    return files;
}

bool OfBackend(const std::string& rel) {
    return rel.starts_with(services::LocalBackend::kFileName);
}

// Every key and value of the key-value store in a data folder.
std::map<std::string, std::string> StoreValues(const std::string& dataDir) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    const std::string path = dataDir + "/prefs.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::map<std::string, std::string> StoreValues(const Files& files) {
    qmtest::TempDir dir;
    for (const auto& [rel, bytes] : files)
        if (rel.starts_with("prefs.sqlite"))
            std::ofstream(fs::path(dir.path()) / rel, std::ios::binary) << bytes;
    return StoreValues(dir.path());
}

qmtest::Fixture WithFiles(qmtest::Fixture f, const Files& files) {
    for (const auto& [rel, bytes] : files) f.With(rel, bytes);
    return f;
}

// A backend that lost its data must not hand the device a fresh account with default
// balances: the player is told, nothing on the device changes, and once the data is back the
// same account signs in again.
TEST(Startup, AnEmptyBackendRefusesADeviceThatSignedInBefore) {
    Files device, server;
    std::string openId;
    {
        qmtest::TestGame first(Start());
        qmtest::ReachLobbyAsGuest(first);
        openId = zavod::openId();
        first.WaitReal(2);
        device = Snapshot(first.DataDir(), [](const std::string& rel) { return !OfBackend(rel); });
        server = Snapshot(first.DataDir(), OfBackend);
    }
    ASSERT_FALSE(server.empty());

    Files after;
    {
        qmtest::Fixture f = WithFiles(Start(), device).With(services::LocalBackend::kFileName, "");
        f.bootErrors = {"holds no account, yet this device signed in before"};
        qmtest::TestGame lost(f);
        ASSERT_TRUE(lost.WaitText(kUi + "dialog_notice/layout/t_title", json::strUI(4304), 10))
            << "the sign-in is refused with 'Account not found'";
        EXPECT_TRUE(lost.ExpectText(kUi + "dialog_notice/layout/t_desc", json::strUI(4305)));
        lost.WaitReal(3);
        EXPECT_TRUE(Backend().Accounts().empty()) << "no new account was made";
        engine::GameObject* host = engine::FindPath("_system");
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetComponent<Ingame>(), nullptr) << "play never began";
        EXPECT_EQ(StoreValues(lost.DataDir()), StoreValues(device))
            << "the device's records are as they were";
        after = Snapshot(lost.DataDir(), [](const std::string& rel) { return !OfBackend(rel); });
    }
    for (const auto& [rel, bytes] : device) {
        // The store is compared by value above; the identity stand-in's files are not the player's.
        if (rel.starts_with("prefs.sqlite") || rel.starts_with(services::LocalIdentity::kFileName)) continue;
        auto it = std::find_if(after.begin(), after.end(), [&](const auto& f) { return f.first == rel; });
        ASSERT_NE(it, after.end()) << rel;
        EXPECT_TRUE(it->second == bytes) << rel << " is unchanged";
    }

    qmtest::TestGame restored(WithFiles(WithFiles(Start(), after), server));
    auto playing = [] {
        engine::GameObject* host = engine::FindPath("_system");
        return host && host->GetComponent<Ingame>();
    };
    ASSERT_TRUE(restored.Runtime().RunUntil(playing, 15)) << "the guest signs in again";
    ASSERT_EQ(Backend().Accounts().size(), 1u) << "to the account it had";
    EXPECT_EQ(Backend().Accounts()[0].openId, openId);
}

TEST(Startup, AnEmptyBackendOnANewDeviceMakesItsFirstAccount) {
    qmtest::TestGame game(Start().With("backend.sqlite", ""));
    qmtest::ReachLobbyAsGuest(game);
    EXPECT_EQ(Backend().Accounts().size(), 1u);
}

}  // namespace
