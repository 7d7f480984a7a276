/*
 * Runs the data folder's calls against real temporary folders: a file's life from write to delete,
 * a replace that meets something at its temporary name, a byte order mark, and paths that lead out
 * of the folder. Where an outside file matters, the root lies one level down in a parent folder,
 * so a stray write would show up beside it. Results are read back through Files or, where links
 * must be seen as links, through the standard library.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Log.h"
#include "engine/storage/Files.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

TEST(Files, WritesReadsMovesAndDeletes) {
    qmtest::TempDir dir;
    Files files(dir.path());
    ASSERT_TRUE(files.CreateFolder("dataSave/deeper"));
    EXPECT_TRUE(files.CreateFolder("dataSave")) << "an existing folder is fine";
    ASSERT_TRUE(files.WriteText("dataSave/temp_decks.txt", "|||||H4sI ü"));
    EXPECT_EQ(files.ReadText("dataSave/temp_decks.txt"), "|||||H4sI ü");

    ASSERT_TRUE(files.Move("dataSave/temp_decks.txt", "dataSave/gamedata_decks.json"));
    EXPECT_FALSE(files.Exists("dataSave/temp_decks.txt"));
    // The first Move freed this name, so a second file can be made here and sent at a target that
    // is now occupied.
    ASSERT_TRUE(files.WriteText("dataSave/temp_decks.txt", "newer"));
    std::string error;
    EXPECT_FALSE(files.Move("dataSave/temp_decks.txt", "dataSave/gamedata_decks.json", &error))
        << "Move does not overwrite";
    EXPECT_NE(error.find("exists"), std::string::npos);
    ASSERT_TRUE(files.Replace("dataSave/temp_decks.txt", "dataSave/gamedata_decks.json"));
    EXPECT_EQ(files.ReadText("dataSave/gamedata_decks.json"), "newer");
    EXPECT_FALSE(files.Exists("dataSave/temp_decks.txt"));

    ASSERT_TRUE(files.ReplaceText("downloaded.json", "one"));
    ASSERT_TRUE(files.ReplaceText("downloaded.json", "two"));
    EXPECT_EQ(files.ReadText("downloaded.json"), "two");
    EXPECT_FALSE(files.Exists(".downloaded.json.tmp")) << "no temporary file is left";

    EXPECT_TRUE(files.Delete("downloaded.json"));
    EXPECT_FALSE(files.Delete("downloaded.json", &error));
    EXPECT_FALSE(files.ReadText("downloaded.json", &error).has_value());
    EXPECT_NE(error.find("downloaded.json"), std::string::npos) << "the error names the path";
}

// A write killed before its rename leaves ".NAME.tmp" behind, and anyone able to write into
// the folder could leave a link there. The next replace must neither fail on it nor write
// through it.
TEST(Files, AReplaceGetsPastWhateverLiesAtItsTemporaryName) {
    // Each case puts one obstacle at temp before the replace; outside is the file the links lead
    // to or are named after.
    struct Case {
        const char* what;
        std::function<void(const std::string& temp, const std::string& outside)> leave;
    } cases[] = {
        {"a leftover file", [](const std::string& t, const std::string&) { std::ofstream(t) << "half"; }},
        {"a read-only leftover",
         [](const std::string& t, const std::string&) {
             // The unnamed stream closes at the end of its statement, so the bytes are on disk
             // before the mode changes.
             std::ofstream(t) << "half";
             ::chmod(t.c_str(), 0400);
         }},
        {"a link to a file outside",
         [](const std::string& t, const std::string& o) { std::filesystem::create_symlink(o, t); }},
        {"a dangling link",
         [](const std::string& t, const std::string& o) { std::filesystem::create_symlink(o + ".none", t); }},
    };
    for (const auto& c : cases) {
        qmtest::TempDir parent;
        const std::string root = parent.path() + "/data", outside = parent.path() + "/outside.txt";
        std::filesystem::create_directories(root);
        std::ofstream(outside) << "keep me";
        Files files(root);
        // Gives the later replace an old file to overwrite, and runs before the obstacle is laid,
        // while the temporary name is still free.
        ASSERT_TRUE(files.ReplaceText("save.json", "old"));
        c.leave(root + "/.save.json.tmp", outside);
        std::string error;
        EXPECT_TRUE(files.ReplaceText("save.json", "new", &error)) << c.what << ": " << error;
        EXPECT_EQ(files.ReadText("save.json"), "new") << c.what;
        // Renaming the planted link into place would make save.json a link itself, and reading it
        // back would not reveal that.
        EXPECT_FALSE(std::filesystem::is_symlink(root + "/save.json")) << c.what;
        // symlink_status does not follow links, so a dangling link left here still counts as
        // existing.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root + "/.save.json.tmp")))
            << c.what;
        EXPECT_EQ(Files(parent.path()).ReadText("outside.txt"), "keep me") << c.what;
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(std::filesystem::exists(outside + ".none")) << c.what;
    }
}

TEST(Files, ReadsTextWithoutItsByteOrderMark) {
    qmtest::TempDir dir;
    // EF BB BF is the UTF-8 byte order mark; binary mode writes it unchanged.
    std::ofstream(dir.path() + "/bom.json", std::ios::binary) << "\xef\xbb\xbf{\"a\":1}";
    EXPECT_EQ(Files(dir.path()).ReadText("bom.json"), "{\"a\":1}");
}

TEST(Files, RefusesPathsOutsideTheDataFolder) {
    qmtest::TempDir parent;
    std::string root = parent.path() + "/data";
    std::filesystem::create_directories(root);
    std::ofstream(parent.path() + "/outside.txt") << "keep me";
    Files files(root);
    // "a/../../outside.txt" enters one folder and climbs two, so it ends one level above the root;
    // "dataSave/.." ends at the root itself, which is no file either.
    for (const char* path :
         {"../outside.txt", "a/../../outside.txt", "..", "/etc/passwd", "", "dataSave/.."}) {
        // Emptied for each path, so a refusal logged for an earlier one cannot satisfy the log
        // check below.
        ClearLog();
        std::string error;
        EXPECT_FALSE(files.WriteText(path, "x", &error)) << path;
        EXPECT_FALSE(files.ReadText(path).has_value()) << path;
        EXPECT_FALSE(files.Delete(path)) << path;
        EXPECT_FALSE(files.Replace("x", path)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_TRUE(LogContains("data folder: refused")) << path;
    }
    std::ifstream in(parent.path() + "/outside.txt");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
    // Two dots climb only when they are a whole path component.
    EXPECT_TRUE(files.WriteText("..name..", "dots in a name are fine"));
}

}  // namespace
