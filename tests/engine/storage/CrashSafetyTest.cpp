// A writer process killed with SIGKILL at random moments must leave every store either as
// it was before the write in flight or as that write made it: never torn, never empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/storage/Credentials.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

constexpr int kTrials = 200;
constexpr const char* kSaveFile = "dataSave/gamedata_player_stats.json";

// Progress the writer reports: the last generation each store has finished writing.
struct Progress {
    std::atomic<int64_t> kv{0}, file{0}, credential{0};
    std::atomic<int> ready{0};
    std::atomic<int64_t> writes{0};  // finished in this run
};

// Each generation's content names its generation at both ends and in between, so a mix of
// two generations or a cut-off text never equals the content of any generation.
std::string Content(int64_t gen, size_t bytes) {
    std::string g = std::to_string(gen);
    std::string text = "gen=" + g + ";";
    while (text.size() < bytes) text += g + ":" + std::string(61, static_cast<char>('a' + gen % 26)) + ";";
    return text + "end=" + g;
}

// The generation whose exact content `text` is, or -1.
int64_t GenerationOf(const std::string& text, size_t bytes) {
    if (text.rfind("gen=", 0) != 0) return -1;
    int64_t gen = std::atoll(text.c_str() + 4);
    return text == Content(gen, bytes) ? gen : -1;
}

constexpr size_t kKvBytes = 3000;
constexpr size_t kFileBytes = 48 * 1024;
constexpr size_t kTokenBytes = 900;

[[noreturn]] void RunWriter(const std::string& dir, int64_t start, Progress* progress) {
    SetLogEcho(false);
    KeyValueStore kv(dir);
    Files files(dir);
    Credentials credentials(dir);
    progress->ready = 1;
    for (int64_t n = start + 1;; ++n) {
        if (!kv.Set("data_sys", Content(n, kKvBytes))) _exit(3);
        progress->kv = n;
        ++progress->writes;
        if (!files.ReplaceText(kSaveFile, Content(n, kFileBytes))) _exit(4);
        progress->file = n;
        ++progress->writes;
        if (!credentials.Set("ID_TOKEN_GOOGLE", Content(n, kTokenBytes))) _exit(5);
        progress->credential = n;
        ++progress->writes;
    }
}

TEST(CrashSafety, SigkillAtRandomMomentsLeavesOldOrNew) {
    qmtest::TempDir dir;
    {
        KeyValueStore kv(dir.path());
        Files files(dir.path());
        Credentials credentials(dir.path());
        ASSERT_TRUE(files.CreateFolder("dataSave"));
        ASSERT_TRUE(kv.Set("data_sys", Content(0, kKvBytes)));
        ASSERT_TRUE(files.ReplaceText(kSaveFile, Content(0, kFileBytes)));
        ASSERT_TRUE(credentials.Set("ID_TOKEN_GOOGLE", Content(0, kTokenBytes)));
    }
    void* mem = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* progress = new (mem) Progress();

    Random rng(20260101);
    int64_t kvGen = 0, fileGen = 0, credentialGen = 0;
    int interruptedWrites = 0;   // checks that found the write in flight already there
    int64_t finishedWrites = 0;  // writes the writer reported finished, over all trials
    for (int trial = 0; trial < kTrials; ++trial) {
        // Every store continues from what is on disk; the writer starts past the newest.
        int64_t start = std::max({kvGen, fileGen, credentialGen});
        progress->kv = kvGen;
        progress->file = fileGen;
        progress->credential = credentialGen;
        progress->ready = 0;
        progress->writes = 0;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) RunWriter(dir.path(), start, progress);

        // The kill comes after 0 to 5 finished writes, then 0 to 3 ms into whatever follows.
        const int64_t after = rng.Range(0, 6);
        for (int i = 0; i < 100000 && !(progress->ready && progress->writes >= after); ++i) usleep(50);
        ASSERT_GE(progress->writes, after) << "trial " << trial << ": the writer did not get going";
        usleep(static_cast<useconds_t>(rng.Range(0, 3000)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "trial " << trial << ": the writer stopped by itself, status " << status;
        finishedWrites += progress->writes;

        // What was reported done must be there; the write in flight may or may not be.
        auto check = [&](const char* what, const std::optional<std::string>& text, size_t bytes, int64_t done,
                         int64_t before, int64_t& gen) {
            ASSERT_TRUE(text.has_value()) << "trial " << trial << ": " << what << " is missing";
            int64_t found = GenerationOf(*text, bytes);
            ASSERT_NE(found, -1) << "trial " << trial << ": " << what << " is torn (" << text->size()
                                 << " bytes)";
            int64_t inFlight = done == before ? start + 1 : done + 1;
            ASSERT_TRUE(found == done || found == inFlight)
                << "trial " << trial << ": " << what << " holds generation " << found << ", reported done "
                << done;
            if (found != done) ++interruptedWrites;
            gen = found;
        };
        SetLogEcho(false);
        {
            KeyValueStore kv(dir.path());
            check("the key-value store", kv.Get("data_sys"), kKvBytes, progress->kv, kvGen, kvGen);
        }
        check("the replaced file", Files(dir.path()).ReadText(kSaveFile), kFileBytes, progress->file, fileGen,
              fileGen);
        check("the credentials", Credentials(dir.path()).Get("ID_TOKEN_GOOGLE"), kTokenBytes,
              progress->credential, credentialGen, credentialGen);
        SetLogEcho(true);
        ASSERT_FALSE(HasFatalFailure());
    }
    // The kills fell among finished writes (each trial waited for some), and none was lost.
    EXPECT_GE(kvGen + fileGen + credentialGen, finishedWrites);
    for (const LogLine& line : LogLines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    RecordProperty("interrupted_writes_committed", interruptedWrites);
    munmap(mem, sizeof(Progress));
}

}  // namespace
