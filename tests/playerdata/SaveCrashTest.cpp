// A player process killed with SIGKILL at random moments while it saves groups and uploads
// them, its group files written by the file writer thread: after a restart every group is
// there whole, from its local file or from the cloud, at a version whose save call returned (or
// the one in flight), and no older than the last one acknowledged 100 ms before the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "accounts/zavod_account_guest.h"
#include "backend/zavod.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "support/AckRing.h"
#include "support/TestGame.h"

namespace {

using namespace qm;

constexpr int kTrials = 100;
constexpr const char* kDevice = "crash-device";
const std::array<const char*, 3> kGroups = {"quest", "tutorial_complete", "enhance"};
constexpr int kEntries = 60;
constexpr size_t kAckRing = 4096;

// What the player reports: the last version of each group whose save call has returned, and
// when the recent ones returned.
struct Progress {
    std::array<std::atomic<int64_t>, 3> acked{};
    std::array<qmtest::AckRing<kAckRing>, 3> recent{};
    std::atomic<int> ready{0};
    std::atomic<int64_t> saves{0};

    void Acked(size_t group, int64_t version) {
        recent[group].Acked(version);
        acked[group] = version;
    }
};

// Version n of a group: every entry holds n, so a mix of two versions is no version at all.
void Fill(size_t group, int n) {
    switch (group) {
        case 0:
            userData::data_quest.clear();
            for (int i = 0; i < kEntries; ++i) userData::data_quest[i] = n;
            break;
        case 1:
            userData::completed_tutorial_topics.assign(kEntries, n);
            break;
        default:
            userData::data_enhance.clear();
            for (int i = 0; i < kEntries; ++i) userData::data_enhance["research_" + std::to_string(i)] = n;
    }
}

// The version the group holds whole, 0 when empty, -1 when it is not one version.
int64_t VersionOf(size_t group) {
    std::vector<int> values;
    switch (group) {
        case 0:
            for (auto& [id, v] : userData::data_quest) values.push_back(v);
            break;
        case 1:
            values = userData::completed_tutorial_topics;
            break;
        default:
            for (auto& [k, v] : userData::data_enhance) values.push_back(v);
    }
    if (values.empty()) return 0;
    if (values.size() != kEntries) return -1;
    for (int v : values)
        if (v != values[0]) return -1;
    return values[0];
}

void ClearGroups() {
    userData::data_quest.clear();
    userData::completed_tutorial_topics.clear();
    userData::data_enhance.clear();
    userData_transfer::queues.clear();
    userData_transfer::isUploading = false;
    zavod::userInfo.clear();
}

// A fresh folder in memory where the system has one (a killed process loses nothing of the
// page cache, so a disk adds only waiting), else in the temporary folder.
class KillDir {
  public:
    KillDir() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) {
            char name[] = "/dev/shm/quillmarch-kill-XXXXXX";
            if (mkdtemp(name)) path_ = name;
        }
        if (path_.empty()) {
            fallback_.emplace();
            path_ = fallback_->path();
        }
    }
    ~KillDir() {
        std::error_code ec;
        if (!fallback_) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::optional<qmtest::TempDir> fallback_;
};

template <class T>
T RunTask(engine::Runtime& runtime, engine::Task<T> task) {
    for (int i = 0; i < 600 && !task.IsDone(); ++i) runtime.Frame();
    if constexpr (!std::is_void_v<T>) return task.IsDone() ? task.Result() : T{};
}

// The player: signs in, then saves one group per step and starts an upload pass now and then,
// with frames in between so that uploads are answered and files deleted.
[[noreturn]] void RunPlayer(const std::string& dir, int64_t start, Progress* progress) {
    engine::SetLogEcho(false);
    engine::Runtime runtime;
    engine::Storage storage(dir);
    services::Services svc{services::ServicesConfig{dir, "", kDevice, 0.0}};
    zavod::plugin = &svc.plugin();
    zavod::userInfo = RunTask(runtime, zavod_account_guest::SignIn());
    if (zavod::openId() == "-") _exit(3);
    progress->ready = 1;
    for (int64_t n = start + 1;; ++n) {
        const size_t group = static_cast<size_t>(n % 3);
        Fill(group, static_cast<int>(n));
        switch (group) {
            case 0:
                userData::Save_quest().Detach();
                break;
            case 1:
                userData::Save_tutorial().Detach();
                break;
            default:
                userData::Save_enhance().Detach();
        }
        progress->Acked(group, n);
        ++progress->saves;
        if (n % 4 == 0) userData_transfer::Upload();
        for (int f = 0; f < 20; ++f) runtime.Frame();
    }
}

TEST(SaveCrash, EveryAcknowledgedGroupSurvivesAKillWhole) {
    KillDir dir;
    void* mem = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    engine::Random rng(20260102);
    std::array<int64_t, 3> found{};  // what the last restart found
    int64_t newest = 0;
    int inFlightFound = 0;
    int pendingLost = 0;  // kills that came before the writer had written the last save
    int fromCloud = 0;    // groups the restart found uploaded, their file deleted
    for (int trial = 0; trial < kTrials; ++trial) {
        auto* progress = new (mem) Progress();
        for (size_t g = 0; g < kGroups.size(); ++g) progress->acked[g] = found[g];
        const int64_t start = newest;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) RunPlayer(dir.path(), start, progress);

        const int64_t after = rng.Range(0, 8);
        for (int i = 0; i < 200000 && !(progress->ready && progress->saves >= after); ++i) usleep(50);
        ASSERT_GE(progress->saves, after) << "trial " << trial << ": the player did not get going";
        usleep(static_cast<useconds_t>(rng.Range(0, 4000)));
        const int64_t killedAt = qmtest::NowNs();
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "trial " << trial << ": status " << status;

        // The restart: a new process state, the same device and account.
        ClearGroups();
        engine::SetLogEcho(false);
        {
            engine::Runtime runtime;
            engine::Storage storage(dir.path());
            services::Services svc{services::ServicesConfig{dir.path(), "", kDevice, 0.0}};
            zavod::plugin = &svc.plugin();
            zavod::userInfo = RunTask(runtime, zavod_account_guest::SignIn());
            for (size_t g = 0; g < kGroups.size(); ++g) {
                if (!storage.files().Exists(userData_transfer::GetPath_saveFile(kGroups[g]))) ++fromCloud;
                auto loaded = RunTask(runtime, userData_transfer::Load(kGroups[g]));
                ASSERT_NE(loaded.read, Read::Failed) << "trial " << trial << ": " << kGroups[g];
                const int64_t version = VersionOf(g), acked = progress->acked[g];
                ASSERT_NE(version, -1) << "trial " << trial << ": " << kGroups[g] << " is torn";
                // The group's save in flight when the kill came may or may not be there; the
                // saves of the last 100 ms may be lost, none before them.
                int64_t inFlight = acked > start ? acked + 3 : start + 1;
                while (inFlight % 3 != static_cast<int64_t>(g)) ++inFlight;
                const int64_t kept = progress->recent[g].AckedBy(killedAt - qmtest::kMayLoseNs, found[g]);
                ASSERT_TRUE(version == inFlight || (version >= kept && version <= acked))
                    << "trial " << trial << ": " << kGroups[g] << " holds " << version << ", acknowledged "
                    << acked << ", " << kept << " 100 ms before the kill";
                ASSERT_TRUE(version == found[g] || version % 3 == static_cast<int64_t>(g))
                    << "trial " << trial << ": " << kGroups[g] << " holds another group's version "
                    << version;
                if (version == inFlight) ++inFlightFound;
                if (version < acked) ++pendingLost;
                found[g] = version;
                newest = std::max(newest, version);
            }
            newest = std::max<int64_t>(newest, progress->acked[0]);
            newest = std::max<int64_t>(newest, progress->acked[1]);
            newest = std::max<int64_t>(newest, progress->acked[2]);
            zavod::plugin = nullptr;
        }
        progress->~Progress();
        engine::SetLogEcho(true);
    }
    for (const engine::LogLine& line : engine::LogLines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_GT(fromCloud, 0) << "no kill came after an upload";
    RecordProperty("in_flight_saves_found", inFlightFound);
    RecordProperty("groups_found_in_the_cloud", fromCloud);
    RecordProperty("unwritten_saves_lost", pendingLost);
    munmap(mem, sizeof(Progress));
}

}  // namespace
