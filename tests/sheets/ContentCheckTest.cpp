/*
 * Tests the check that looks for references in the game's sheets and layouts that lead nowhere,
 * both as a program and as a library call. The library tests start from the clean fixture sheets,
 * change one thing in memory or in a temporary folder, and compare the findings as text. Asset
 * lookups are passed in as functions, so a test can hide a single picture or template without
 * touching the fixture folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SheetFixtures.h"
#include "sheets/Content_check.h"
#include "support/RunProgram.h"
#include "support/TestGame.h"

using namespace qm;
using namespace sheetstest;

namespace {

// Findings are compared in their printed form, so the tests below also pin the wording and the
// order of the messages.
std::vector<std::string> Lines(const std::vector<content_check::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(content_check::ToString(f));
    return out;
}

// Runs the content_check program; answers its exit status and what it printed.
int RunTool(const std::vector<std::string>& args, std::string& output) {
    // The program's output goes through a file in this folder, which lives until the function
    // returns.
    qmtest::TempDir dir;
    std::vector<std::string> all = {std::string(QM_BINARY_DIR) + "/tools/content_check"};
    all.insert(all.end(), args.begin(), args.end());
    return qmtest::RunProgram(all, {}, output, dir.path() + "/out.txt", 1);
}

TEST(ContentCheck, TheToolPassesCleanSheetsAndNamesTheDanglingReference) {
    const std::string assets = FixturePath("check_clean/assets");
    std::string output;
    EXPECT_EQ(RunTool({"--sheets", FixturePath("check_clean"), "--assets", assets}, output), 0) << output;
    EXPECT_NE(output.find("no dangling reference"), std::string::npos) << output;

    // The same sheets with one unit grade naming an upgrade row that does not exist.
    EXPECT_EQ(RunTool({"--sheets", FixturePath("check_dangling"), "--assets", assets}, output), 1);
    // The finding has to be the first line printed, before the count of faults.
    EXPECT_EQ(output.substr(0, output.find('\n')),
              "data/unit row 0 (id 0), column \"grade_3\": no upgrade row 9");
    EXPECT_NE(output.find("1 fault(s)"), std::string::npos) << output;

    // A missing folder ends with status 1, just as a dangling reference does, so the output must
    // tell the two apart.
    EXPECT_EQ(RunTool({"--sheets", FixturePath("nowhere")}, output), 1);
    EXPECT_NE(output.find("missing sheet file"), std::string::npos) << output;
}

// Each case breaks one reference of the clean sheets; the check reports exactly that one.
TEST(ContentCheck, FindsEachKindOfDanglingReference) {
    // One change and the single line it must produce. `row` is a position in the array, not an id:
    // row 0 of "shop" is the row with id 4, and the message names both. An empty `array` leaves
    // the sheets as they are, and the case then hides `deniedAsset` instead.
    struct Case {
        const char* what;
        const char* array;
        int row;
        const char* column;
        nlohmann::json value;
        std::string want;
        const char* deniedAsset = "";
    };
    // In the first case, row 0 of "artifact" gets "upgrade_7" as its upgrade level; the sheets
    // have no upgrade row 7, so that is the one finding. The last case differs in kind: unit row 1
    // takes id 0, which row 0 already has, and the message comes from loading the sheets, which
    // skips the row and goes on.
    const Case cases[] = {
        {"per-level upgrade row", "artifact", 0, "upgrade_level", "upgrade_7",
         "data/artifact row 0 (id 1), column \"upgrade_level\": no upgrade row 7"},
        {"upgrade card", "unit", 0, "upgrade_2", "upgrade_8",
         "data/unit row 0 (id 0), column \"upgrade_2\": no upgrade row 8"},
        {"magic-stone grade", "magicstone", 0, "grade_1", "upgrade_5",
         "data/magicstone row 0 (id 1), column \"grade_1\": no upgrade row 5"},
        {"pair cell without '_'", "part", 0, "grade_2", "upgrade1",
         "data/part row 0 (id 1), column \"grade_2\": \"upgrade1\" is not a pair cell kind_id"},
        {"reward code's resource", "shop", 0, "reward_1", "resource_77_2",
         "data/shop row 0 (id 4), column \"reward_1\": no resource 77"},
        {"reward code's kind", "shop", 0, "reward", "coins_5",
         "data/shop row 0 (id 4), column \"reward\": \"coins_5\" is no reward code"},
        {"quest reward", "quest", 0, "reward", "resource_12",
         "data/quest row 0 (id 0), column \"reward\": no resource 12"},
        {"wave enemy", "wave_general", 1, "default_enemy", "1,5",
         "data/wave_general row 1 (id 1), column \"default_enemy\": no enemy 5"},
        {"fixed spawn enemy", "wave_boss", 0, "fixed_enemy", "3",
         "data/wave_boss row 0 (id 0), column \"fixed_enemy\": no enemy 3"},
        {"stage ids with a gap", "wave_infinite", 0, "id", 2,
         "data/wave_infinite: stage ids must run from 0 without gaps: no stage 0 of 1"},
        {"quest target stage", "quest", 2, "target_value", "2",
         "data/quest row 2 (id 2), column \"target_value\": no tiny stage number 2"},
        {"quest progress type", "quest", 0, "progress_type", "kills",
         "data/quest row 0 (id 0), column \"progress_type\": \"kills\" is no progress type"},
        {"text id", "zombie", 1, "label_desc_hp_id", 99,
         "data/zombie row 1 (id 2), column \"label_desc_hp_id\": no text id 99"},
        {"text id held as text", "shop", 0, "label_name_id", "77",
         "data/shop row 0 (id 4), column \"label_name_id\": no text id 77"},
        {"tutorial step", "tutorial", 0, "next", "5",
         "data/tutorial row 0 (id 1), column \"next\": no step 5"},
        {"fusion result", "resource", 3, "fusion_result", "powder_iron",
         "data/resource row 3 (id 3), column \"fusion_result\": no resource key \"powder_iron\""},
        {"artifact set", "artifact", 0, "set_code", 4,
         "data/artifact row 0 (id 1), column \"set_code\": no artifact set 4"},
        {"attribute slot", "magicstone", 0, "attribute", "water",
         "data/magicstone row 0 (id 1), column \"attribute\": \"water\" is no attribute slot"},
        {"map template", "wave_general", 1, "map_id", 3,
         "data/wave_general row 1 (id 1), column \"map_id\": no template \"new/map/mobile_general/3\""},
        {"enemy template", "", 0, "", nullptr,
         "data/zombie row 1 (id 2), column \"id\": no template \"new/enemy/2\"", "new/enemy/2"},
        {"icon", "", 0, "", nullptr, "data/part row 0 (id 1), column \"id\": no sprite \"new/icon/part/1\"",
         "new/icon/part/1"},
        {"upgrade card icon", "", 0, "", nullptr,
         "data/unit row 0 (id 0), column \"upgrade_2\": no sprite \"new/icon/upgrade/0_2\"",
         "new/icon/upgrade/0_2"},
        {"repeated id", "unit", 1, "id", 0, "sheet data, array \"unit\", row 1: repeated id 0; row skipped"},
    };
    const json::Sheets clean = FixtureSheets("check_clean");
    const content_check::Assets folder = content_check::AssetsFolder(FixturePath("check_clean/assets"));
    // The starting point must give no findings, or a line seen in a case below could not be put
    // down to its change.
    ASSERT_EQ(Lines(content_check::Check(clean, folder)), std::vector<std::string>{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on a fresh copy, so changes do not add up from one case to the next.
        json::Sheets sheets = clean;
        if (*c.array) {
            // The second sheet holds the arrays named in the cases as JSON text, so it is parsed,
            // changed and written back as text.
            auto data = nlohmann::json::parse(sheets[1].second);
            // The [] operator adds what it does not find. Without this check a misspelt array or
            // column would create a new cell, and the case would no longer break an existing
            // reference.
            ASSERT_TRUE(data[c.array][c.row].contains(c.column));
            data[c.array][c.row][c.column] = c.value;
            sheets[1].second = data.dump();
        }
        std::string denied = c.deniedAsset;
        // Both lookups ask the real folder except for the denied name. When `denied` is empty, no
        // real name equals it and nothing is hidden. The empty third member leaves out layout
        // sprites, so only sheet findings can appear.
        content_check::Assets assets = {
            [&](std::string_view n) { return n != denied && folder.hasSprite(n); },
            [&](std::string_view n) { return n != denied && folder.hasTemplate(n); },
            {},
        };
        // The whole list is compared, so an extra finding fails the case as much as a missing one.
        EXPECT_EQ(Lines(content_check::Check(sheets, assets)), std::vector<std::string>{c.want});
    }
}

// Every sprite a layout or template names needs a picture: images, sprite renderers, line
// materials and animation frames, wherever they stand in the tree.
TEST(ContentCheck, ASpriteOfALayoutWithoutPictureIsAFinding) {
    qmtest::TempDir dir;
    const std::filesystem::path root = dir.path();
    std::filesystem::create_directories(root / "scene" / "canvas");
    std::filesystem::create_directories(root / "templates" / "new" / "fx");
    std::filesystem::create_directories(root / "sprites" / "ui");
    std::ofstream(root / "scene" / "canvas" / "a.json") << R"({"name": "a", "components": [
        {"type": "Image", "sprite": "ui/drawn"}], "children": [{"name": "b", "components": [
        {"type": "Animator", "states": [{"name": "show", "frames": ["ui/drawn", "ui/frame_1"]}]}]}]})";
    std::ofstream(root / "templates" / "new" / "fx" / "line.json")
        << R"({"name": "line", "components": [{"type": "LineRenderer", "material": "ui/line"}]})";
    // The word "picture" is no image data, yet the sprite counts as present: the check does not
    // decode the file.
    std::ofstream(root / "sprites" / "ui" / "drawn.png") << "picture";

    const content_check::Assets folder = content_check::AssetsFolder(root);
    // The three are ui/drawn and ui/frame_1 from a.json and ui/line from line.json. The image and
    // the animation both name ui/drawn, in the same file.
    ASSERT_EQ(folder.layoutSprites.size(), 3u) << "ui/drawn counts once per file";
    const content_check::Assets clean = content_check::AssetsFolder(FixturePath("check_clean/assets"));
    // Icons and templates that the sheets need come from the clean fixture, and layout sprites
    // from the temporary folder. Without the fixture's lookups, each sheet icon would be reported
    // as well and bury the two findings wanted here.
    const content_check::Assets assets = {
        [&](std::string_view n) { return folder.hasSprite(n) || clean.hasSprite(n); },
        clean.hasTemplate,
        folder.layoutSprites,
    };
    EXPECT_EQ(Lines(content_check::Check(FixtureSheets("check_clean"), assets)),
              (std::vector<std::string>{"scene/canvas/a.json: no picture for sprite \"ui/frame_1\"",
                                        "templates/new/fx/line.json: no picture for sprite \"ui/line\""}));
}

TEST(ContentCheck, AssetNamesStayInsideTheFolder) {
    const content_check::Assets assets = content_check::AssetsFolder(FixturePath("check_clean/assets"));
    EXPECT_TRUE(assets.hasTemplate("new/enemy/1"));
    EXPECT_TRUE(assets.hasSprite("new/icon/unit/0_right"));
    // Several of these would reach the existing template new/enemy/1 if simply joined to the
    // folder path, such as the ones with ".." or a doubled slash. Only the plain form of the name
    // is accepted, without extension or outer slashes.
    for (const char* name :
         {"new/enemy/../enemy/1", "/new/enemy/1", "new//enemy/1", "new/enemy/1/", "", "new/enemy/1.json"})
        EXPECT_FALSE(assets.hasTemplate(name)) << name;
    EXPECT_FALSE(assets.hasSprite("new/icon/unit/0 "));
}

TEST(ContentCheck, ASheetErrorIsAFinding) {
    json::Sheets sheets = FixtureSheets("check_clean");
    auto data = nlohmann::json::parse(sheets[1].second);
    // Row 0 already has id 1. Unlike a repeated unit id, which only skips the row, this one stops
    // the loading.
    data["zombie"][1]["id"] = 1;
    sheets[1].second = data.dump();
    auto lines =
        Lines(content_check::Check(sheets, content_check::AssetsFolder(FixturePath("check_clean/assets"))));
    // Other findings may stand between the first and the last line, so only a lower bound is set.
    // It also keeps front() and back() from being called on an empty list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "sheet data, array \"zombie\", row 1: repeated id 1; loading stops");
    EXPECT_EQ(lines.back(), "loading stopped at a sheet error; the rest was not checked");
}

}  // namespace
