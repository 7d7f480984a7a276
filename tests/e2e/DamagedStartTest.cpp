// The player's data meets a cloud that cannot be read, or a damaged, unreadable or partial
// copy, at a start (the load of the per-run start) or at a sign-in to an existing account (the
// reload). Before the player is told, nothing is written or uploaded and no migration runs;
// play goes on only from a copy that could be read; and the next start with good data shows
// the progress whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/zavod.h"
#include "core/Dialog_system.h"
#include "core/compressor.h"
#include "core/states.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/format/JsonWriter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_stats.h"
#include "playerdata/zavod_data_convert_player_stats.h"
#include "services/LocalBackend.h"
#include "services/LocalIdentity.h"
#include "services/ScriptedPicker.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/DataFolder.h"
#include "support/LobbyStart.h"
#include "support/TestGame.h"

namespace {

using namespace qm;
namespace fs = std::filesystem;

const std::string kUi = "canvas/ui_new/";
const std::string kSystem = kUi + "dialog/dialog_system";
const std::string kNotice = kUi + "dialog_notice";
const std::string kNoticeOk = kNotice + "/layout/btns/btn_ok";
const std::string kHud = kUi + "window/hud";
const std::string kLevel = kHud + "/top/btn_account/t_level";
const char* kMigrationsRun = "userData_fix: the dated migrations run";

std::string Packed(const std::string& json) {
    return "|||||" + compressor::CompressString(json);
}

// A whole statistics record at a level id, as its save JSON; `retired` adds a statistic that a
// migration removes, so a run of the migrations shows in memory.
std::string Stats(int levelId, bool retired = false) {
    userData::IntRecord stats = userData_playerStats::Get_default();
    stats["level_id"] = levelId;
    if (retired) stats["base_deco_id"] = 3;
    return zavod_data_convert_player_stats::Chg_toSave(engine::JsonWriter::Write(stats));
}

// How the player comes to load the account with the progress.
enum class Way {
    Start,   // a fresh device signs in as the guest that has it: the per-run start loads it
    Reload,  // a new guest plays, then signs in with Google to the account that has it
};

struct Path {
    const char* name;
    Way way;
    const char* openId;  // of the account with the progress
};

// What the player meets.
enum class End {
    Stops,   // a system message, and nothing else runs
    Tells,   // a notice; once it is closed, play goes on from a copy that could be read
    GoesOn,  // no message: play goes on
};

struct Case {
    const char* name = "";
    std::optional<std::string> localStats = std::nullopt;  // the device's group file of the statistics
    std::optional<std::string> cloudStats = std::nullopt;  // instead of the good cloud copy (level 5)
    bool cloudFails = false;                               // every cloud read of the load is lost
    bool unreadable = false;                               // the group file cannot be opened
    End end = End::GoesOn;
    int message = 0;  // the system message, or the text of the notice
    int levelPlayed = 0;
    int levelNext = 0;  // at the next start with good data
    std::vector<std::string> errors = {};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const Path& p, std::ostream* os) {
    *os << p.name;
}

const std::string kGood = Packed(Stats(4, true));  // level 5, before the migrations
const std::string kNewer = Packed(Stats(5));       // level 6, not uploaded yet
const std::string kTutorial = Packed("[10,20]");

const Case kCases[] = {
    {.name = "cloudReadFailed",
     .cloudFails = true,
     .end = End::Stops,
     .message = 2,
     .levelNext = 5,
     .errors = {"the cloud copy of \"player_stats\" cannot be read", "(message 2)"}},
    {.name = "localFileEmpty",
     .localStats = "",
     .end = End::Tells,
     .message = userData_ingame::kTextDamagedFromCloud,
     .levelPlayed = 5,
     .levelNext = 5,
     .errors = {"LOAD QUE FAIL: player_stats: the group file is empty"}},
    {.name = "localFileUnreadable",
     .localStats = kNewer,
     .unreadable = true,
     .end = End::Stops,
     .message = 173,
     .levelNext = 6,
     .errors = {"LOAD QUE FAIL: ", "cannot be read; start-up stops", "(message 173)"}},
    {.name = "localFileTruncated",
     .localStats = kNewer.substr(0, kNewer.size() / 2),
     .end = End::Tells,
     .message = userData_ingame::kTextDamagedFromCloud,
     .levelPlayed = 5,
     .levelNext = 5,
     .errors = {"LOAD QUE FAIL: player_stats"}},
    {.name = "localFileGarbage",
     .localStats = "\x7f\xff\x01 not a save",
     .end = End::Tells,
     .message = userData_ingame::kTextDamagedFromCloud,
     .levelPlayed = 5,
     .levelNext = 5,
     .errors = {"LOAD QUE FAIL: player_stats"}},
    {.name = "partialRecord", .localStats = R"({"LI":9})", .levelPlayed = 10, .levelNext = 10},
    {.name = "nestedBeyondTheLimit",
     .localStats = std::string(100000, '[') + std::string(100000, ']'),
     .end = End::Tells,
     .message = userData_ingame::kTextDamagedFromCloud,
     .levelPlayed = 5,
     .levelNext = 5,
     .errors = {"nested deeper than 512"}},
    {.name = "cloudCopyDamaged",
     .cloudStats = "|||||not packed",
     .end = End::Tells,
     .message = userData_ingame::kTextDamagedAnew,
     .levelPlayed = 1,
     .levelNext = 1,
     .errors = {"the cloud copy of player_stats is damaged"}},
};

const Path kPaths[] = {{"start", Way::Start, "player-pat"}, {"reload", Way::Reload, "player-sam"}};

std::string Text(const std::string& path) {
    engine::GameObject* o = engine::FindPath(path);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "<no label " + path + ">";
}

bool Active(const std::string& path) {
    engine::GameObject* o = engine::FindPath(path);
    return o && o->activeInHierarchy();
}

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (const auto& l : engine::LogLines()) n += l.text.find(text) != std::string::npos;
    return n;
}

// The files of an account's group folder, by name.
std::map<std::string, std::string> GroupFilesOf(const std::string& dataDir, const std::string& openId) {
    std::map<std::string, std::string> out;
    const std::string folder = dataDir + "/dataSave/" + openId;
    if (!fs::is_directory(folder)) return out;
    for (auto& [name, text] : qmtest::FolderFiles(folder)) out[name] = text;
    return out;
}

const char* kStatsFile = "gamedata_player_stats.json";

// The group file cannot be opened: no permission, or, where permissions do not bind (root),
// a folder in its place with the file inside. Undone by MakeReadable.
void MakeUnreadable(const std::string& file) {
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fclose(f);
        fs::rename(file, file + ".held");
        fs::create_directory(file);
        fs::rename(file + ".held", file + "/held");
    }
}

void MakeReadable(const std::string& file) {
    if (fs::is_directory(file)) {
        fs::rename(file + "/held", file + ".held");
        fs::remove(file);
        fs::rename(file + ".held", file);
    }
    ::chmod(file.c_str(), 0644);
}

qmtest::Fixture FirstStart(const Path& path, const Case& c) {
    engine::ClearLog();
    qmtest::Fixture f;
    f.startup = true;
    nlohmann::json storage = {{"player_stats", c.cloudStats.value_or(kGood)},
                              {"tutorial_complete", kTutorial}};
    nlohmann::json seed;
    if (path.way == Way::Start) {
        seed["accounts"] = {{{"id", "pat"},
                             {"guest_device", "test-device"},
                             {"open_id", path.openId},
                             {"nickname", "Pat"},
                             {"storage", storage}}};
    } else {
        seed["accounts"] = {{{"id", "guest"}, {"guest_device", "test-device"}},
                            {{"id", "sam"},
                             {"linked", {{"provider", "google"}, {"email", "player.one@example.test"}}},
                             {"open_id", path.openId},
                             {"nickname", "Sam"},
                             {"storage", storage}}};
    }
    f.With("backend_seed.json", seed.dump());
    if (c.localStats) f.With(std::string("dataSave/") + path.openId + "/" + kStatsFile, *c.localStats);
    for (const auto& e : c.errors) f.bootErrors.push_back(e);
    return f;
}

// From the sign-in panel to the moment the account with the progress loads.
void SignIn(qmtest::TestGame& game, const Path& path, const Case& c) {
    auto fault = [&] {
        if (c.cloudFails)
            services::Services::Current()->backend().FaultNext("Storage.Load", "connection lost", 100);
    };
    const std::string login = kUi + "dialog_login";
    if (path.way == Way::Start) {
        ASSERT_TRUE(game.WaitActive(login, 20));
        game.Press(login + "/layout/agree_privacy/btn_agree");
        game.Press(login + "/layout/btns/btn_guest");
        fault();
        return;
    }
    // A new guest plays first; from the settings window it signs in with Google.
    qmtest::ReachLobbyAsGuest(game);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(game.Press(kHud + "/top/btn_setting"));
    const std::string content = kUi + "window/dialog_setting/layout/scrollview/viewport/content";
    engine::FindPath(kUi + "window/dialog_setting/layout/scrollview")
        ->GetComponent<engine::ui::ScrollRect>()
        ->SetVerticalNormalizedPosition(0);
    game.WaitFrames(2);
    ASSERT_TRUE(game.Press(content + "/account/login/unsigned/btn_signIn"));
    services::Services::Current()->identity().scriptedPicker().Push(
        services::PickOutcome::Complete("player.one@example.test"));
    fault();
    ASSERT_TRUE(game.Press(login + "/layout/btns/btn_google"));
}

// Play goes on with the data of the account with the progress loaded whole, at `level` (as the
// lobby shows it).
void ExpectPlayAt(qmtest::TestGame& game, const Path& path, int level) {
    ASSERT_TRUE(game.Runtime().RunUntil(
        [&] {
            return zavod::openId() == path.openId && userData::loadState == userData::LoadState::Loaded &&
                   Active(kHud);
        },
        40));
    EXPECT_EQ(userData::level_id() + 1, level);
    EXPECT_TRUE(game.WaitText(kLevel, "Lv." + std::to_string(level), 5));
}

// The first start: damage, sign-in, what the player meets. Its folder, with the group file
// readable again, ends in `kept`.
void RunFirstStart(const Path& path, const Case& c, const std::string& kept) {
    qmtest::TestGame game(FirstStart(path, c));
    const std::string dir = game.DataDir();
    const std::string statsFile = dir + "/dataSave/" + path.openId + "/" + kStatsFile;
    if (c.unreadable) MakeUnreadable(statsFile);
    const auto cloudBefore = qmtest::CloudValues(dir, path.openId);
    const auto filesBefore = GroupFilesOf(dir, path.openId);
    SignIn(game, path, c);
    if (::testing::Test::HasFatalFailure()) return;
    const size_t migrationsBefore = Lines(kMigrationsRun);

    if (c.end != End::GoesOn) {
        if (c.end == End::Stops) {
            ASSERT_TRUE(game.WaitActive(kSystem, 30));
            EXPECT_EQ(Dialog_system::selected_id, c.message);
        } else {
            ASSERT_TRUE(game.Runtime().RunUntil(
                [&] {
                    return Active(kNotice) &&
                           Text(kNotice + "/layout/t_desc").starts_with(json::strUI(c.message));
                },
                30));
        }
        game.WaitReal(3);  // nothing more happens behind the message
        if (c.end == End::Stops) {
            EXPECT_TRUE(Active(kSystem)) << "the message stays";
        }
        EXPECT_EQ(userData::loadState,
                  c.end == End::Stops ? userData::LoadState::Failed : userData::LoadState::Loading);
        EXPECT_EQ(Lines(kMigrationsRun), migrationsBefore) << "no migration runs";
        auto cloud = qmtest::CloudValues(dir, path.openId);
        if (c.cloudStats) {
            EXPECT_EQ(cloud["player_stats_damaged"], *c.cloudStats) << "the damaged copy is kept aside";
            cloud.erase("player_stats_damaged");
        }
        EXPECT_EQ(cloud, cloudBefore) << "nothing is uploaded";
        EXPECT_EQ(GroupFilesOf(dir, path.openId), filesBefore) << "nothing is written";
        if (path.way == Way::Start) {
            EXPECT_FALSE(Active(kHud)) << "the lobby has not begun";
        }
    }
    if (c.end != End::Stops) {
        if (c.end == End::Tells) {
            ASSERT_TRUE(game.Press(kNoticeOk));
        }
        ExpectPlayAt(game, path, c.levelPlayed);
        if (c.end == End::Tells) {
            // Once the player knows, the damaged copies are kept where nothing reads them again.
            if (c.localStats) {
                EXPECT_EQ(GroupFilesOf(dir, path.openId)[std::string(kStatsFile) + ".broken"], *c.localStats);
            }
            if (c.cloudStats) {
                EXPECT_EQ(qmtest::CloudValues(dir, path.openId)["player_stats"], "");
            }
        }
        EXPECT_TRUE(game.Runtime().RunUntil([&] { return Lines(kMigrationsRun) > migrationsBefore; }, 5));
        EXPECT_TRUE(game.WaitActive(kHud, 10));
        game.WaitReal(3);
    }
    game.Runtime().FinishQuit();
    if (c.unreadable) MakeReadable(statsFile);
    qmtest::CopyFolderFiles(dir, kept);
}

// The next start on the same device, the cloud answering again: the sign-in is automatic.
void RunNextStart(const Path& path, const Case& c, const std::string& kept) {
    engine::ClearLog();
    qmtest::Fixture next;
    next.startup = true;
    next.files = qmtest::FolderFiles(kept);
    qmtest::TestGame game(next);
    ExpectPlayAt(game, path, c.levelNext);
    EXPECT_TRUE(userData_ingame::damaged.empty()) << "nothing damaged is met again";
    EXPECT_EQ(userData::completed_tutorial_topics, (std::vector<int>{10, 20}))
        << "the other groups are whole";
    if (c.cloudStats) {
        EXPECT_EQ(qmtest::CloudValues(game.DataDir(), path.openId)["player_stats_damaged"], *c.cloudStats);
    }
}

// Runs one start of the game in a process of its own, as the device runs one game at a time:
// the module state of this start reaches neither the other start nor another test. True when
// it ended without a failure (the failures are printed by the child).
template <class Start>
bool InOwnProcess(Start start) {
    pid_t child = fork();
    if (child == 0) {
        start();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DamagedStart : public ::testing::TestWithParam<std::tuple<Path, Case>> {};

TEST_P(DamagedStart, TellsThePlayerWritesNothingBeforeAndTheNextStartShowsTheProgress) {
    const auto& [path, c] = GetParam();
    qmtest::TempDir kept;
    ASSERT_TRUE(InOwnProcess([&] { RunFirstStart(path, c, kept.path()); }))
        << "the first start failed (its output is above)";
    EXPECT_TRUE(InOwnProcess([&] { RunNextStart(path, c, kept.path()); }))
        << "the next start failed (its output is above)";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStart,
                         ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::ValuesIn(kCases)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

}  // namespace
