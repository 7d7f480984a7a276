/*
 * Loads the "tables" fixture through the loading entry and checks what the language, notice and
 * news tables answer. The language source installed in keys decides which column a lookup reads,
 * so tests that depend on it set it after loading and before asking. UI texts fall back to English
 * where notices do not. Failed lookups are checked twice, by their empty result and by their log
 * line.
 */
#include <gtest/gtest.h>

#include "SheetFixtures.h"
#include "core/keys.h"
#include "engine/Log.h"
#include "sheets/json.h"
#include "sheets/json_language.h"
#include "sheets/json_news.h"
#include "sheets/json_notice.h"

using namespace qm;
using namespace sheetstest;

namespace {

// The fallback happens at each lookup and is not written into the table: "jp" shows the English
// text of 101, yet that row still has no LJP column afterwards.
TEST(Language, LooksUpTextsWithTheEnglishFallback) {
    LoadTables();
    struct Case {
        const char* language;
        int id;
        const char* text;
    } cases[] = {
        {"en", 100, "Name"},      {"kr", 100, "이름"},    {"fr", 100, "Nom"}, {"th", 100, "Name"},
        {"th", 101, "ข้อความ ##"}, {"jp", 101, "Text ##"}, {"kr", 102, ""},    {"kr", 103, "화살 타워"},
        {"xx", 100, "Name"},  // a code outside the thirteen shows English (and logs)
    };
    for (const auto& c : cases) {
        std::string language = c.language;
        // Captured by value, since the installed source outlives this pass of the loop.
        keys::SetLanguageSource([language] { return language; });
        EXPECT_EQ(json::strUI(c.id), c.text) << c.language << " " << c.id;
    }
    EXPECT_EQ(json_language::data.size(), 4u);
    EXPECT_EQ(json_language::data.at(101).contains("LJP"), false);  // absent stays absent
    EXPECT_TRUE(engine::LogContains("json_language: no language column for the code 'xx'"));
    EXPECT_TRUE(engine::LogContains(" json STRS complete"));
}

TEST(Language, AMissingIdShowsTheFatalDialog) {
    LoadTables();
    // Drops the lines of the loading, so the dialogs found below come from the lookups.
    engine::ClearLog();
    EXPECT_EQ(json::strUI(999), "");
    EXPECT_TRUE(engine::LogContains("system error STR999"));
    EXPECT_EQ(json::strUI(-1), "");
    EXPECT_TRUE(engine::LogContains("system error STR-1"));
}

// The ids keep the sheet's order while last_id is the running maximum: 3 and then 9 raise it and
// are logged, 5 does not.
TEST(Notice, KeepsIdsLastIdAndItems) {
    LoadTables();
    EXPECT_EQ(json_notice::ids, (std::vector<int>{3, 9, 5}));
    EXPECT_EQ(json_notice::last_id, 9);
    EXPECT_TRUE(engine::LogContains("LAST ID :::::::::: 3"));
    EXPECT_TRUE(engine::LogContains("LAST ID :::::::::: 9"));
    EXPECT_FALSE(engine::LogContains("LAST ID :::::::::: 5"));
    EXPECT_EQ(json_notice::data.at(3).at("VERSION"), "0.52");

    keys::SetLanguageSource([] { return std::string("kr"); });
    auto item = json_notice::GetItem(3);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->at("date").AsDateTime(), DateTime::FromParts(2024, 3, 7));
    EXPECT_EQ(item->at("content").AsString(), "업데이트");
    EXPECT_EQ(item->at("type").AsString(), "update");
    EXPECT_FLOAT_EQ(item->at("VERSION").AsFloat(), 0.52f);
    // Items keep the order in which their keys were added; a sorted map would put "VERSION" first.
    std::vector<std::string> order;
    for (const auto& [key, value] : *item) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"date", "content", "type", "VERSION"}));

    auto last = json_notice::GetLastItem();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->at("date").AsDateTime(), DateTime::FromParts(2024, 12, 25));
    EXPECT_EQ(last->at("content").AsString(), "");  // no English fallback for notices
    EXPECT_FLOAT_EQ(last->at("VERSION").AsFloat(), 0.0f);

    // The bad date did not stop the loading, and id 5 is among the ids; only asking for the item
    // gives nothing.
    EXPECT_FALSE(json_notice::GetItem(5));  // a date that is not yyyy.M.d
    EXPECT_TRUE(engine::LogContains("json_notice: notice 5 has the date \"24.1.1\", not yyyy.M.d"));
    EXPECT_FALSE(json_notice::GetItem(4));
    EXPECT_TRUE(engine::LogContains("json_notice: no row with id 4"));
}

// Loading leaves the table empty, so rows are put in by hand to try the accessors. A reward splits
// at the underscore: "gem_5" gives "gem" and "5". A part that is not there reads as the text
// "null", so "box" has that value and an empty reward has it for both parts.
TEST(News, StaysEmpty) {
    LoadTables();
    EXPECT_EQ(json_news::count(), 0);
    json_news::data[1] = {{"LEN", "news"}, {"reward", "gem_5"}};
    json_news::data[2] = {{"reward", "box"}};
    json_news::data[3] = {{"reward", ""}};
    EXPECT_EQ(json_news::desc(1), "news");
    EXPECT_EQ(json_news::reward_type(1), "gem");
    EXPECT_EQ(json_news::reward_value(1), "5");
    EXPECT_EQ(json_news::reward_type(2), "box");
    EXPECT_EQ(json_news::reward_value(2), "null");
    EXPECT_EQ(json_news::reward_type(3), "null");
    EXPECT_EQ(json_news::reward_value(3), "null");
}

}  // namespace
