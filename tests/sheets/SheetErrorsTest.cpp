/*
 * Feeds small sheets written in the code to the loading entry and checks how far it gets. Most
 * cases put one faulty array into an otherwise good data sheet, then look at the tables loaded
 * before and after it, the log and the dialog's code. The tables are shared by the whole program
 * and each load starts them afresh, so cases can run one after another. Arrays that are missing or
 * of the wrong kind are the contrast: they load as empty tables and the entry answers true.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SheetFixtures.h"
#include "engine/Log.h"
#include "sheets/json.h"
#include "sheets/json_enhance.h"
#include "sheets/json_language.h"
#include "sheets/json_magicstone.h"
#include "sheets/json_notice.h"
#include "sheets/json_quest.h"
#include "sheets/json_resource.h"
#include "sheets/json_shop.h"
#include "sheets/json_stat.h"
#include "sheets/json_tutorial.h"
#include "sheets/json_unit.h"
#include "sheets/json_zombie.h"

using namespace qm;
using namespace sheetstest;

namespace {

// One good text row, so that a case using it gets past the language sheet and fails in the data.
const char* kLanguage = R"({"ui": [{"key": 1, "english": "One"}]})";
// A good notice sheet: if its table is empty afterwards, the loading stopped before reaching it.
const char* kNotice = R"({"notice": [{"id": 1, "date": "2024.1.1"}]})";
// The cells of a good shop row besides "id" and "use", without braces so that they can be spliced
// in after those two. Empty texts count as present here; a null does not, as the case with a null
// "reward_2" shows.
const char* kShopCells =
    R"("cooltime": "", "price_type": "gem", "price_amount": "1", "price_amount_discount": "",
       "limit_count": "", "limit_day": "", "reward": "gem_1", "reward_1": "", "reward_2": "")";

// A data sheet with the array `name` as given and good quest, resource and magic-stone arrays
// (the quest array loads before most others, the magic stones last of all).
std::string Data(const std::string& name, const std::string& rows) {
    // Each of these gives way to the caller's array of the same name, so no member appears twice.
    std::vector<std::pair<std::string, std::string>> arrays = {
        {"quest", R"([{"id": 1, "use": "o"}])"},
        {"resource", R"([{"id": 0, "use": "o", "key": "diamond"}])"},
        {"magicstone", R"([{"id": 1, "use": "o", "attribute": "fire"}])"},
    };
    // The given array comes first in the text, yet a faulty "enhance" still finds the quests
    // loaded: the loader's own order counts, not the order in the sheet.
    std::string out = "{\"" + name + "\": " + rows;
    for (const auto& [n, r] : arrays)
        if (n != name) out += ", \"" + n + "\": " + r;
    return out + "}";
}

// A sheet error stops the loading at its row: later arrays and the notice sheet stay empty,
// the fatal dialog is shown and the loading entry answers false.
TEST(SheetErrors, StopTheLoadingAtTheRow) {
    // Most codes are "SHEET_" and the array's name; a data sheet that cannot be read at all gives
    // "SHEET_data". Ids are compared by value, so 2 and "2" in the tutorial collide. Enhance rows
    // without an id both read as 0, which makes the second a repeat of id 0.
    struct Case {
        const char* what;
        std::string language, data;
        const char* logged;
        const char* code;
        bool dataLoaded;  // the quest array (before the faulty one) was loaded
    } cases[] = {
        {"repeated enemy id", kLanguage, Data("zombie", R"([{"id": 7, "use": "o"}, {"id": 7, "use": "o"}])"),
         "sheet data, array \"zombie\", row 1: repeated id 7; loading stops", "SHEET_zombie", false},
        {"repeated enhance id", kLanguage,
         Data("enhance", R"([{"use": "o", "key": "a"}, {"use": "o", "key": "b"}])"),
         "array \"enhance\", row 1: repeated id 0; loading stops", "SHEET_enhance", true},
        {"enhance row without key", kLanguage, Data("enhance", R"([{"id": 1, "use": "o"}])"),
         "array \"enhance\", row 0: a used row without \"key\"", "SHEET_enhance", true},
        {"repeated shop id", kLanguage,
         Data("shop", std::string(R"([{"id": 4, "use": "o", )") + kShopCells +
                          R"(}, {"id": 4, "use": "o", )" + kShopCells + "}]"),
         "array \"shop\", row 1: repeated id 4", "SHEET_shop", true},
        {"shop row without reward_2", kLanguage,
         Data("shop", R"([{"id": 4, "use": "o", "cooltime": "", "price_type": "gem",
            "price_amount": "1", "price_amount_discount": "", "limit_count": "", "limit_day": "", "reward": "",
            "reward_1": "", "reward_2": null}])"),
         "array \"shop\", row 0: a used row without \"reward_2\"", "SHEET_shop", true},
        {"stat row without id", kLanguage, Data("stat", R"([{"use": "o"}])"),
         "array \"stat\", row 0: a used row without \"id\"", "SHEET_stat", true},
        {"repeated stat id", kLanguage, Data("stat", R"([{"id": "a", "use": "o"}, {"id": "a", "use": "o"}])"),
         "array \"stat\", row 1: repeated id \"a\"", "SHEET_stat", true},
        {"repeated tutorial id", kLanguage, Data("tutorial", R"([{"id": 2}, {"id": "2"}])"),
         "array \"tutorial\", row 1: repeated id 2", "SHEET_tutorial", true},
        {"resource without key", kLanguage, Data("resource", R"([{"id": 3, "use": "o"}])"),
         "array \"resource\", row 0: a used row without \"key\"", "SHEET_resource", true},
        {"repeated resource key", kLanguage,
         Data("resource", R"([{"id": 3, "use": "o", "key": "gem"}, {"id": 4, "use": "o", "key": "gem"}])"),
         "array \"resource\", row 1: the key \"gem\" of an earlier row", "SHEET_resource", true},
        {"magic stone without attribute", kLanguage, Data("magicstone", R"([{"id": 3, "use": "o"}])"),
         "array \"magicstone\", row 0: a used row without \"attribute\"", "SHEET_magicstone", true},
        {"data sheet that is not JSON", kLanguage, "{\"unit\": [",
         "sheet data: not a JSON object of row arrays", "SHEET_data", false},
        {"data sheet whose root is an array", kLanguage, "[]",
         "sheet data: not a JSON object of row arrays (the root", "SHEET_data", false},
        {"repeated text id", R"({"ui": [{"key": 1}, {"key": "1"}]})", Data("unit", R"([])"),
         "sheet language, array \"ui\", row 1: repeated id 1; loading stops", "SHEET_ui", false},
    };
    PrintDebugLines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a line logged by an earlier case could satisfy the checks of a later one.
        engine::ClearLog();
        EXPECT_FALSE(json::ParsingSheets({{"language", c.language}, {"data", c.data}, {"notice", kNotice}}));
        EXPECT_TRUE(engine::LogContains(c.logged));
        EXPECT_TRUE(engine::LogContains(std::string("system error ") + c.code));
        // Also shows that a load clears the tables first: the magic stone case leaves quests
        // behind, and the next case, whose data sheet is not JSON, must find none.
        EXPECT_EQ(!json_quest::data.empty(), c.dataLoaded);
        // Holds for every case, as the magic stones load last; in their own case the faulty row is
        // the first one.
        EXPECT_TRUE(json_magicstone::data.empty());
        EXPECT_TRUE(json_notice::data.empty());
    }
}

// The notice sheet is the last to load, so the data tables are already filled. The first row with
// id 3 stays, the second stops the loading, and the good row with id 4 is not reached.
TEST(SheetErrors, ARepeatedNoticeIdIsLoggedAndStops) {
    PrintDebugLines();
    EXPECT_FALSE(json::ParsingSheets({{"language", kLanguage},
                                      {"data", Data("unit", R"([])")},
                                      {"notice", R"({"notice": [{"id": 3}, {"id": 3}, {"id": 4}]})"}}));
    EXPECT_TRUE(engine::LogContains(" ERROR. duplicated ui id : 3</color>"));
    EXPECT_TRUE(engine::LogContains("system error SHEET_notice"));
    EXPECT_EQ(json_notice::ids, (std::vector<int>{3}));
    EXPECT_EQ(json_resource::ids_byKey.size(), 1u);  // the data sheet before it loaded
}

// ParsingJson takes one sheet by its key, without the other two, and also answers false on a sheet
// error.
TEST(SheetErrors, ARepeatedTutorialIdWritesItsDebugLine) {
    PrintDebugLines();
    EXPECT_FALSE(json::ParsingJson("data", R"({"tutorial": [{"id": 2}, {"id": 2}]})"));
    EXPECT_TRUE(engine::LogContains("<color=orange>ERROR. duplicated recipe id : 2</color>"));
}

// Missing or empty arrays are no error: their tables stay empty and say so.
TEST(SheetErrors, MissingArraysLoadAsEmptyTables) {
    PrintDebugLines();
    // Three ways to have no rows: the language sheet lacks "ui", "stat" is a number instead of an
    // array, and the notice array is empty. The one good unit row must still load.
    EXPECT_TRUE(json::ParsingSheets({{"language", R"({"other": []})"},
                                     {"data", R"({"unit": [{"id": 1, "use": "o"}], "stat": 3})"},
                                     {"notice", R"({"notice": []})"}}));
    EXPECT_EQ(json_unit::ids_unit, (std::vector<int>{1}));
    EXPECT_TRUE(json_stat::data.empty());
    EXPECT_TRUE(json_zombie::data.empty());
    // These debug lines speak of errors, but they only report tables without rows; the entry above
    // still answered true.
    EXPECT_TRUE(engine::LogContains("<color=orange>:: error. json STRS</color>"));
    EXPECT_TRUE(engine::LogContains(":: ERROR. JSON ENEMY LOAD FAIL</color>"));
    EXPECT_TRUE(engine::LogContains("<color=orange>:: error. json WAVE. INFINITE</color>"));
    EXPECT_TRUE(engine::LogContains(" ERROR. json enhance"));
    EXPECT_TRUE(engine::LogContains("<color=orange>:: error. json notice</color>"));
    // A member of the wrong kind gets a line of its own, which tells it apart from one that is
    // absent.
    EXPECT_TRUE(engine::LogContains("sheet data, member \"stat\": not an array of rows"));
    // An unknown sheet key does nothing.
    EXPECT_TRUE(json::ParsingJson("other", "not even JSON"));
}

}  // namespace
