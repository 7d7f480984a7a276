// The whole game killed with SIGKILL at random moments of a player's session: the first launch
// and its sign-in, the lobby, the start of a battle, saves and upload passes. Every next start
// on the same device loads the player's data whole (no read fails, no copy is damaged) and
// finds every save the player was shown as done, but for those of the last 100 ms before the
// kill that the file writer thread had not written yet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/states.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "playerdata/Read.h"
#include "playerdata/userData.h"
#include "playerdata/userData_ingame.h"
#include "playerdata/userData_stats.h"
#include "playerdata/userData_transfer.h"
#include "support/AckRing.h"
#include "support/DataFolder.h"
#include "support/TestGame.h"

namespace {

using namespace qm;
namespace fs = std::filesystem;

constexpr int kTrials = 10;
const std::string kUi = "canvas/ui_new/";
// What a player process tells the test, in memory shared across the fork.
struct Report {
    std::atomic<int> ready{0};       // 1 once the game runs on its data folder (dataDir)
    std::atomic<int> loaded{0};      // 1 once the start's load has ended
    std::atomic<int> loadState{0};   // userData::LoadState at that moment
    std::atomic<int> damaged{0};     // damaged copies the load met
    std::atomic<int64_t> found{-1};  // the battle count the load found
    std::atomic<int64_t> acked{0};   // the last battle count whose save returned
    std::atomic<int64_t> saves{0};   // saves returned in this process
    std::atomic<int> battle{0};      // 1 once a battle has started
    std::atomic<int> uploaded{0};    // 1 while an upload pass has taken the statistics' file
    char dataDir[512] = {};
    // When the recent saves returned.
    qmtest::AckRing<256> recent;

    void Acked(int64_t count) {
        recent.Acked(count);
        acked = count;
        ++saves;
    }
};

bool Active(const std::string& path) {
    engine::GameObject* o = engine::FindPath(path);
    return o && o->activeInHierarchy();
}

// The player: starts the game on the device's folder, signs in (the panel on a device that
// never signed in, else automatically), then saves its battle count again and again while it
// goes through the lobby into a battle and starts upload passes.
[[noreturn]] void RunPlayer(std::vector<std::pair<std::string, std::string>> files, uint64_t seed,
                            Report* report) {
    engine::SetLogEcho(false);
    qmtest::Fixture f;
    f.startup = true;
    f.seed = seed;
    f.files = std::move(files);
    qmtest::TestGame game(f);
    std::strncpy(report->dataDir, game.DataDir().c_str(), sizeof(report->dataDir) - 1);
    report->ready = 1;
    const std::string login = kUi + "dialog_login";
    game.Runtime().RunUntil([&] { return states::isPlay || Active(login + "/layout/btns/btn_guest"); }, 30);
    if (!states::isPlay) {
        game.Press(login + "/layout/agree_privacy/btn_agree");
        game.Press(login + "/layout/btns/btn_guest");
    }
    game.Runtime().RunUntil(
        [] {
            return userData::loadState == userData::LoadState::Loaded ||
                   userData::loadState == userData::LoadState::Failed;
        },
        30);
    report->loadState = static_cast<int>(userData::loadState);
    report->damaged = static_cast<int>(userData_ingame::damaged.size());
    report->found = userData::count_battle();
    report->acked = userData::count_battle();
    report->loaded = 1;
    auto save = [&] {
        const int next = userData::count_battle() + 1;
        userData::count_battle(next);
        userData::Save_player_stats().Detach();
        report->Acked(next);
    };
    // Saves four times a quarter of a second apart, then starts an upload pass and lets it
    // send the statistics (and delete their file) before the next save.
    auto play = [&] {
        for (int i = 0; i < 4; ++i) {
            save();
            game.WaitReal(0.25);
        }
        userData_transfer::Upload();
        game.WaitReal(1);
        if (userData_transfer::LoadLocal("player_stats").read == Read::Absent) {
            report->uploaded = 1;
            game.WaitReal(0.5);
            report->uploaded = 0;
        }
    };
    play();
    if (Active(kUi + "dialog_notice")) game.Press(kUi + "dialog_notice/layout/btns/btn_ok");
    play();
    game.Press(kUi + "title/layout/btns/btn_start");
    for (int i = 0; i < 2; ++i) play();  // the black fade
    game.Press(kUi + "window/map/layout/btns/btn_battle");
    if (states::isIngamePlay) report->battle = 1;
    for (;;) play();
}

TEST(GameKill, EveryStartAfterAKillLoadsWholeAndKeepsEverySaveThePlayerWasShown) {
    void* mem = mmap(nullptr, sizeof(Report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    engine::Random rng(20260105);
    std::vector<std::pair<std::string, std::string>> folder;  // the device, carried from kill to kill
    int64_t kept = 0, acked = 0;  // at the last kill: the count it could not lose, the last one shown
    int signedIn = 0, battles = 0, fromCloud = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        auto* report = new (mem) Report();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) RunPlayer(folder, 1000 + trial, report);

        // Half the kills come while the game starts and signs in, half while it plays.
        const bool duringPlay = trial < 2 || rng.Range(0, 2) == 1;
        for (int i = 0; i < 200000 && !report->ready; ++i) usleep(50);
        ASSERT_TRUE(report->ready) << "trial " << trial << ": the game did not boot";
        const int startWaits = rng.Range(1000, 12000);  // 50 us each
        for (int i = 0; i < 600000 && !report->loaded && (duringPlay || i < startWaits); ++i) usleep(50);
        if (duringPlay) {
            ASSERT_TRUE(report->loaded) << "trial " << trial << ": the start did not load";
            // The first kill comes in a battle, the second right after an upload; the others
            // after a number of saves.
            const int64_t saves = rng.Range(1, 16);
            auto due = [&] {
                if (trial == 0) return report->battle == 1;
                if (trial == 1) return report->uploaded == 1;
                return report->saves >= saves;
            };
            for (int i = 0; i < 400000 && !due(); ++i) usleep(50);
            ASSERT_TRUE(due()) << "trial " << trial << ": the player did not get there";
            usleep(static_cast<useconds_t>(rng.Range(0, 20000)));
        }
        const int64_t killedAt = qmtest::NowNs();
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;

        battles += report->battle;
        if (report->loaded) {
            ++signedIn;
            EXPECT_EQ(report->loadState, static_cast<int>(userData::LoadState::Loaded)) << "trial " << trial;
            EXPECT_EQ(report->damaged, 0) << "trial " << trial << ": a kill left a damaged copy";
            // The save in flight when the last kill came may be there or not, and those of its
            // last 100 ms; nothing before them is lost.
            EXPECT_GE(report->found, kept) << "trial " << trial;
            EXPECT_LE(report->found, acked + 1) << "trial " << trial;
            acked = report->acked;
            kept = report->recent.AckedBy(killedAt - qmtest::kMayLoseNs, report->found);
        }
        ASSERT_TRUE(report->dataDir[0]) << "trial " << trial;
        folder = qmtest::FolderFiles(report->dataDir);
        // The statistics uploaded and their file deleted: the next start takes the cloud copy.
        bool file = false;
        for (const auto& [rel, text] : folder) file = file || rel.ends_with("/gamedata_player_stats.json");
        if (!file && report->acked > 0) ++fromCloud;
        std::error_code ec;
        fs::remove_all(report->dataDir, ec);
        report->~Report();
    }
    EXPECT_GT(signedIn, kTrials / 2);
    EXPECT_GT(acked, 0) << "no save was ever made";
    EXPECT_GT(battles, 0) << "no kill came after a battle started";
    EXPECT_GT(fromCloud, 0) << "no kill came after an upload";
    munmap(mem, sizeof(Report));
}

}  // namespace
