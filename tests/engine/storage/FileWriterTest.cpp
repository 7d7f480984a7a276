// Replaces queued for the data folder's writer thread: whatever the main thread does next with
// the path sees them done, failures come back to the main thread, and nothing queued is lost
// when the folder closes.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Files.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

constexpr const char* kTemp = "dataSave/temp_quest.txt";
constexpr const char* kGroup = "dataSave/gamedata_quest.json";

TEST(FileWriter, EveryCallOnAPathSeesTheReplacesQueuedForIt) {
    qmtest::TempDir dir;
    Files files(dir.path());
    ASSERT_TRUE(files.CreateFolder("dataSave"));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(files.QueueReplace(kTemp, kGroup, "version " + std::to_string(i)));
    EXPECT_EQ(files.ReadText(kGroup), "version 49") << "the newest of a burst is what stays";
    EXPECT_FALSE(files.Exists(kTemp)) << "the temporary file is renamed over the group file";

    // A delete or a move right after a queued replace acts on the new file, and nothing
    // written afterwards brings the old one back.
    ASSERT_TRUE(files.QueueReplace(kTemp, kGroup, "uploaded"));
    EXPECT_TRUE(files.Delete(kGroup));
    files.Flush();
    EXPECT_FALSE(files.Exists(kGroup));
    ASSERT_TRUE(files.QueueReplace(kTemp, kGroup, "damaged"));
    ASSERT_TRUE(files.Move(kGroup, "dataSave/gamedata_quest.json.broken"));
    EXPECT_EQ(files.ReadText("dataSave/gamedata_quest.json.broken"), "damaged");
    files.Flush();
    EXPECT_FALSE(files.Exists(kGroup));
    EXPECT_FALSE(files.WritesPending());
    EXPECT_TRUE(files.TakeWriteFailures().empty());
}

TEST(FileWriter, AFailedReplaceReachesTheMainThreadAndLeavesTheOldFile) {
    qmtest::TempDir dir;
    Files files(dir.path());
    ASSERT_TRUE(files.CreateFolder("dataSave"));
    ASSERT_TRUE(files.ReplaceText(kGroup, "old"));
    ASSERT_TRUE(files.CreateFolder(kTemp));  // nothing can be written at the temporary name
    ASSERT_TRUE(files.QueueReplace(kTemp, kGroup, "new"));
    files.Flush();
    EXPECT_FALSE(files.WritesPending());
    auto failures = files.TakeWriteFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, files.FullPath(kGroup));
    EXPECT_NE(failures[0].error.find("temp_quest.txt"), std::string::npos) << failures[0].error;
    EXPECT_EQ(files.ReadText(kGroup), "old");
    EXPECT_TRUE(files.TakeWriteFailures().empty()) << "each failure is handed over once";

    std::string error;
    EXPECT_FALSE(files.QueueReplace("../outside.txt", kGroup, "x", &error))
        << "a refused path is refused at once";
    EXPECT_NE(error.find("refused"), std::string::npos);
}

TEST(FileWriter, WhatIsQueuedIsWrittenWhenTheFolderCloses) {
    qmtest::TempDir dir;
    {
        Files files(dir.path());
        ASSERT_TRUE(files.CreateFolder("dataSave"));
        for (const char* key : {"quest", "decks", "enhance"})
            ASSERT_TRUE(files.QueueReplace(std::string("dataSave/temp_") + key + ".txt",
                                           std::string("dataSave/gamedata_") + key + ".json", key));
    }
    Files files(dir.path());
    for (const char* key : {"quest", "decks", "enhance"})
        EXPECT_EQ(files.ReadText(std::string("dataSave/gamedata_") + key + ".json"), key);
}

}  // namespace
