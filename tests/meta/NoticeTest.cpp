/*
 * Checks which notice pops up at the start of the game, which notice ids are remembered, and how a
 * notice's title and text are built. Notice keeps its checked and deleted lists in static memory
 * and a copy in prefs; Store and Stored work on the copy, while Restart empties only the memory,
 * so the next Show_lastone has to load the lists again. A hook in place of the popup collects the
 * title and text of each one in popups, which the tests then count and compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "meta/Notice.h"
#include "sheets/json.h"
#include "sheets/json_notice.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The game's packaged sheets hold notices 1, 2 and 3: 3 is the newest, an "event" notice.
class NoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The source captures this and reads the member at each call, so a test can change
        // language after SetUp and still affect what follows.
        keys::SetLanguageSource([this] { return language; });
        ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        // The tests below name notice 3 as the newest. This stops them at once if the packaged
        // sheets change, before they fail in less obvious ways.
        ASSERT_EQ(json_notice::last_id, 3);
        Notice::showPopup = [this](const std::string& title, const std::string& text) {
            popups.emplace_back(title, text);
        };
    }
    static void Store(std::string_view key, std::vector<int> ids) {
        prefs::Set_data(std::string(key), keys::LIST_INT, Value(List(ids.begin(), ids.end())));
    }
    // A missing key and a stored empty list both come back as an empty vector. Tests that need to
    // know the difference ask prefs::Is.
    static std::vector<int> Stored(std::string_view key) {
        std::vector<int> ids;
        if (auto v = prefs::Get_data(std::string(key)))
            for (const Value& e : v->AsList()) ids.push_back(e.AsInt());
        return ids;
    }
    // A new run of the game on this device: the lists in memory start empty again.
    static void Restart() {
        Notice::checked_ids.clear();
        Notice::deleted_ids.clear();
    }

    qmtest::TestGame game;
    std::string language = "en";
    std::vector<std::pair<std::string, std::string>> popups;
};

TEST_F(NoticeTest, TheNewestNoticePopsUpOncePerDevice) {
    Notice::Show_lastone();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, "Notice");
    EXPECT_EQ(popups[0].second, json_notice::GetItem(3)->at("content").AsString());
    EXPECT_EQ(Stored(Notice::KEY_CHECKED_NOTICE_ID), (std::vector<int>{3}));
    EXPECT_FALSE(prefs::Is(std::string(Notice::KEY_DELETED_NOTICE_ID))) << "an empty list is not written";

    // The second call is kept quiet by the list in memory. After Restart that list is empty, so
    // the third call can only stay quiet because id 3 was read back from prefs.
    Notice::Show_lastone();
    Restart();
    Notice::Show_lastone();
    EXPECT_EQ(popups.size(), 1u) << "seen once, also after a restart";
    EXPECT_EQ(Stored(Notice::KEY_CHECKED_NOTICE_ID), (std::vector<int>{3}));
}

TEST_F(NoticeTest, IdsThatLeftTheSheetAreTrimmedFromBothLists) {
    // In the first case 7 is no longer in the sheet, so checked {1, 7} shrinks to {1}; notice 3 is
    // not in it, pops up and is added, giving {1, 3}. Deleted {7, 2} shrinks to {2}. In the second
    // case {3, 9} shrinks to {3}, which already holds the newest notice, so nothing pops up.
    struct Case {
        const char* name;
        std::vector<int> checked, deleted;
        size_t popups;
        std::vector<int> checkedAfter, deletedAfter, deletedInMemory;
    } cases[] = {
        {"a larger id that left the sheet lets the now newest pop up", {1, 7}, {7, 2}, 1, {1, 3}, {2}, {2}},
        // A list trimmed to empty is not written: its stored form stays until the next trim.
        {"the newest, shown before, stays quiet", {3, 9}, {9}, 0, {3}, {9}, {}},
        {"nothing stored", {}, {}, 1, {3}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs::Del(std::string(Notice::KEY_CHECKED_NOTICE_ID));
        prefs::Del(std::string(Notice::KEY_DELETED_NOTICE_ID));
        Restart();
        popups.clear();
        // An empty list leaves its key absent, so the last case runs as on a device that has never
        // stored anything.
        if (!c.checked.empty()) Store(Notice::KEY_CHECKED_NOTICE_ID, c.checked);
        if (!c.deleted.empty()) Store(Notice::KEY_DELETED_NOTICE_ID, c.deleted);

        Notice::Show_lastone();

        EXPECT_EQ(popups.size(), c.popups);
        EXPECT_EQ(Stored(Notice::KEY_CHECKED_NOTICE_ID), c.checkedAfter);
        EXPECT_EQ(Stored(Notice::KEY_DELETED_NOTICE_ID), c.deletedAfter);
        // Memory is compared apart from the store because the two can differ: in the second case
        // the list in memory is empty while the stored one is still {9}.
        EXPECT_EQ(Notice::deleted_ids, c.deletedInMemory);
    }
}

TEST_F(NoticeTest, WithoutAnyNoticeNothingShowsAndNothingIsRecorded) {
    // Clearing the sheet also brings last_id back to 0, and Show_lastone must then neither pop up
    // nor record an id.
    json_notice::Clear();
    ASSERT_EQ(json_notice::last_id, 0);
    Notice::Show_lastone();
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(Notice::checked_ids.empty());
    EXPECT_FALSE(prefs::Is(std::string(Notice::KEY_CHECKED_NOTICE_ID)));
}

TEST_F(NoticeTest, ThePopupIsInThePlayersLanguage) {
    language = "kr";
    Notice::Show_lastone();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, json::strUI(4631));
    // Guards against a fallback to English: the line above would also pass if strUI itself
    // returned the English word.
    EXPECT_NE(popups[0].first, "Notice");
    EXPECT_EQ(popups[0].second, json_notice::GetItem(3)->at("content").AsString());
    EXPECT_NE(popups[0].second.find("미션"), std::string::npos) << popups[0].second;
}

TEST_F(NoticeTest, TitleAndTextOfANotice) {
    // The version is printed with four decimals, so 0.52f gives "v0.5200" and 1.0f gives
    // "v1.0000". Bold tags become colour tags one by one, without any check that they form a pair:
    // "</b><b>" turns into a closing colour tag followed by an opening one.
    struct Case {
        const char* type;
        float version;
        const char* content;
        const char* title;
        const char* text;
    } cases[] = {
        {"update", 0.52f, "plain", "Update v0.5200", "plain"},
        {"update", 1.0f, "", "Update v1.0000", ""},
        {"event", 0.52f, "<b>big</b> and <b>bold</b>", "Notice",
         "<color=#CCC7C2>big</color> and <color=#CCC7C2>bold</color>"},
        {"Update", 0.52f, "</b><b>", "Notice", "</color><color=#CCC7C2>"},  // the type is matched exactly
    };
    for (const Case& c : cases) {
        Dict notice{{"type", Value(c.type)}, {"VERSION", Value(c.version)}, {"content", Value(c.content)}};
        EXPECT_EQ(Notice::TitleOf(notice), c.title) << c.type << " " << c.content;
        EXPECT_EQ(Notice::TextOf(notice), c.text) << c.content;
    }
}

TEST_F(NoticeTest, TheWindowKeepsItsRowTemplateAsideAndCloses) {
    engine::GameObject* window = Notice::tr();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Notice::trContent()->childCount(), 0u) << "the template left the list";
    // The template is parked, inactive, directly under ui_new, so the children of the list are
    // real rows only.
    engine::GameObject* item = engine::Find(*engine::FindPath("canvas/ui_new"), "item");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->activeSelf());
    for (const char* close : {"btn_close", "layout/btns/btn_close"}) {
        // Each of the two buttons closes the window, so it has to be shown again for the second
        // one.
        tool::ShowLayout(*window);
        game.WaitFrames(2);
        EXPECT_TRUE(game.Press("canvas/ui_new/window/notice/" + std::string(close)));
        EXPECT_TRUE(game.ExpectInactive("canvas/ui_new/window/notice")) << close;
    }
}

}  // namespace
