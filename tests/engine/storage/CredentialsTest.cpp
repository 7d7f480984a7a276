/*
 * Checks that stored credentials survive from one object to the next through a file in a temporary
 * folder, that the file is readable and writable by its owner only, and that values stay out of
 * the log. Persistence is shown by opening a second Credentials on the same folder, since it can
 * only know what reached the disk. The log is shared by the whole process, so the test that
 * searches it for a value clears it first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/storage/Credentials.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

// Returns just the permission bits, masking off the file type. If stat fails, the test is marked
// failed and the zeroed struct gives 0.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Searches every line the log holds for a substring, so an absence means something only for what
// was logged since the last ClearLog.
bool LogHas(const std::string& text) {
    for (const LogLine& line : LogLines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

TEST(Credentials, KeepsSecretsOwnerOnlyAndAcrossRuns) {
    qmtest::TempDir dir;
    mode_t old = ::umask(0);  // even a permissive umask must not widen the file
    {
        // This object is gone before the next one opens the folder, so the later reads come from
        // the file. Setting ID_TOKEN_GOOGLE twice checks that the newer value replaces the older.
        Credentials c(dir.path());
        ASSERT_TRUE(c.Set("ID_TOKEN_GOOGLE", "tok-123"));
        ASSERT_TRUE(c.Set("UID_FIREBASE_GOOGLE", "uid-456"));
        ASSERT_TRUE(c.Set("ID_TOKEN_GOOGLE", "tok-789"));
    }
    ::umask(old);
    EXPECT_EQ(ModeOf(dir.path() + "/" + Credentials::kFileName), 0600u);
    Credentials c(dir.path());
    EXPECT_EQ(c.Get("ID_TOKEN_GOOGLE"), "tok-789");
    EXPECT_EQ(c.Get("UID_FIREBASE_GOOGLE"), "uid-456");
    EXPECT_FALSE(c.Has("ID_TOKEN_APPLE"));
    ASSERT_TRUE(c.Delete("ID_TOKEN_GOOGLE"));
    // A fresh object rereads the folder, showing that the deletion was saved and not just made in
    // memory.
    EXPECT_FALSE(Credentials(dir.path()).Has("ID_TOKEN_GOOGLE"));
    ASSERT_TRUE(c.DeleteAll());
    EXPECT_FALSE(std::filesystem::exists(c.path()));
    EXPECT_FALSE(Credentials(dir.path()).Has("UID_FIREBASE_GOOGLE"));
}

TEST(Credentials, NarrowsAWideFile) {
    qmtest::TempDir dir;
    std::string path = dir.path() + "/" + Credentials::kFileName;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // mode changes and the file is opened.
    std::ofstream(path) << R"({"ID_TOKEN_APPLE":"apple-token"})";
    ::chmod(path.c_str(), 0644);
    Credentials c(dir.path());
    // Checked before any Get or Set: opening the store is enough to narrow the mode from 0644.
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(c.Get("ID_TOKEN_APPLE"), "apple-token");
}

TEST(Credentials, NeverLogsAValueEvenFromABrokenFile) {
    const std::string canary = "CANARY-7f3a9c";
    qmtest::TempDir dir;
    std::string path = dir.path() + "/" + Credentials::kFileName;
    ClearLog();
    // A damaged file whose parser message would quote the text around the fault.
    std::ofstream(path) << "{\"ID_TOKEN_GOOGLE\":\"" << canary << "\" oops";
    Credentials broken(dir.path());
    EXPECT_TRUE(LogHas("moved it to " + path + ".broken"));
    EXPECT_FALSE(broken.Has("ID_TOKEN_GOOGLE"));
    EXPECT_EQ(ModeOf(path + ".broken"), 0600u) << "kept aside, still owner only";

    // A write that fails (the folder is gone) names no value either.
    ASSERT_TRUE(broken.Set("UID_FIREBASE_APPLE", canary));
    // Removing the folder makes the next save fail, while the object still holds the value set
    // just before.
    std::filesystem::remove_all(dir.path());
    EXPECT_FALSE(broken.Set("ID_TOKEN_APPLE", canary));
    EXPECT_EQ(broken.Get("ID_TOKEN_APPLE"), std::nullopt) << "a failed write changes nothing";
    EXPECT_TRUE(LogHas("credentials: cannot save"));
    // Comes last so that it covers both the damaged file and the failed save.
    EXPECT_FALSE(LogHas(canary));
}

}  // namespace
