// The notice window (rows newest first, removal for good) and the survey button, on the whole
// game with a signed-in guest against the backend stand-in.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "economy/EconomyGame.h"
#include "engine/Scene.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Text.h"
#include "meta/Notice.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"
#include "sheets/json_notice.h"

using namespace qm;

namespace {

// Both paths are relative to canvas/ui_new, as TextAt and Rows expect. game.Press and ExpectActive
// take the full path, so the tests put the prefix in front for them.
constexpr const char* kWindow = "window/notice";
constexpr const char* kContent = "window/notice/layout/scrollview/viewport/content";

class NoticeWindowTest : public qmtest::EconomyGame {
  protected:
    NoticeWindowTest() {
        Notice::showPopup = [this](const std::string& title, const std::string& text) {
            popups.emplace_back(title, text);
        };
    }
    // Returns the row names in display order; a row is named by its notice id. Rows already marked
    // for destruction can still be children of the list, so they are skipped, otherwise a removed
    // notice would still be counted.
    std::vector<std::string> Rows() {
        std::vector<std::string> names;
        for (engine::GameObject* row : engine::Find(*v::trUI_new(), kContent)->Children())
            if (!row->IsBeingDestroyed()) names.push_back(row->name());
        return names;
    }
    // Reads the stored copy and not Notice::deleted_ids, so a removal that only reached the memory
    // would be noticed. No stored list gives an empty vector.
    static std::vector<int> StoredDeleted() {
        std::vector<int> ids;
        if (auto v = prefs::Get_data(std::string(Notice::KEY_DELETED_NOTICE_ID)))
            for (const Value& e : v->AsList()) ids.push_back(e.AsInt());
        return ids;
    }

    std::vector<std::pair<std::string, std::string>> popups;
};

TEST_F(NoticeWindowTest, RowsStandNewestFirstAndARemovedNoticeStaysGone) {
    Notice::Show();
    game.WaitFrames(1);
    EXPECT_TRUE(game.ExpectActive(std::string("canvas/ui_new/") + kWindow));
    EXPECT_EQ(TextAt("window/notice/layout/top/t_title"), json::strUI(124));
    ASSERT_EQ(Rows(), (std::vector<std::string>{"3", "2", "1"}));
    const std::string row2 = std::string(kContent) + "/2/";
    // Notice 2 is an update notice, so its title is the translated word followed by the version
    // with four decimals.
    EXPECT_EQ(TextAt(row2 + "t_title"), json::strUI(125) + " v0.5200");
    EXPECT_EQ(TextAt(row2 + "t_date"), "2/3/2025") << "the short date of the device's culture (en)";
    EXPECT_EQ(TextAt(row2 + "t_content"), Notice::TextOf(*json_notice::GetItem(2)));
    EXPECT_EQ(TextAt(row2 + "btn_remove/t"), json::strUI(4619));

    ASSERT_TRUE(game.Press("canvas/ui_new/" + row2 + "btn_remove"));
    game.WaitFrames(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(StoredDeleted(), std::vector<int>{2});
    // A removal without a row must not add the id again, which would leave {2, 2}.
    Notice::Remove_item(2);  // its row is gone: nothing happens
    EXPECT_EQ(Notice::deleted_ids, std::vector<int>{2});

    // The next run: the lists come back from the store at the in-game start.
    Notice::checked_ids.clear();
    Notice::deleted_ids.clear();
    // Show_lastone has to come before Show, because it loads the stored lists into the memory
    // emptied above. Without it deleted_ids would be empty and row 2 would come back.
    Notice::Show_lastone();
    Notice::Show();
    game.WaitFrames(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"3", "1"}));
}

TEST_F(NoticeWindowTest, TheSurveyPaysItsGemsOnceAfterTheFifthGeneralStage) {
    const std::string survey = "canvas/ui_new/window/notice/layout/survey/btn_survey";
    const std::string unpaid = json::strUI(458);
    auto rewardLine = [&] { return TextAt("window/notice/layout/survey/t"); };

    // With stage id 3 cleared the press is answered by a popup and opens no page; with id 4, set
    // further down, the same button opens the page and pays.
    userData::cleared_stage_id_general(3);
    Notice::Show();
    game.WaitFrames(2);
    EXPECT_NE(rewardLine().find(tool::Set_yellow("5000")), std::string::npos) << rewardLine();
    EXPECT_NE(rewardLine().find(tool::Set_yellow(json::strUI(4043))), std::string::npos) << rewardLine();
    EXPECT_EQ(TextAt("window/notice/layout/survey/btn_survey/t"), json::strUI(457));
    ASSERT_TRUE(game.Press(survey));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], std::make_pair(json::strUI(457), json::strUI(463)));
    EXPECT_TRUE(engine::UrlOpener::Opened().empty());

    userData::cleared_stage_id_general(4);
    const int64_t gems = BackendBalance("GE");
    // The first press raises the balance by 5000 and sets the reported flag. The second opens the
    // page again, so the number of opened addresses goes to 2, but the balance stays at gems +
    // 5000.
    for (int press = 0; press < 2; ++press) {
        Run(Notice::Press_survey());
        EXPECT_EQ(engine::UrlOpener::Opened().size(), size_t(press + 1));
        EXPECT_EQ(engine::UrlOpener::Opened().back(), Notice::URL_SURVEY);
        EXPECT_EQ(BackendBalance("GE"), gems + 5000) << "paid once, press " << press;
        EXPECT_TRUE(userData::is_reported_feedback());
    }
    // The reward line is written when the window is shown, so Show is called again before the line
    // is expected to say that the survey is done.
    Notice::Show();
    EXPECT_NE(rewardLine().find(json::strUI(459)), std::string::npos) << rewardLine();
}

TEST_F(NoticeWindowTest, ARefusedSurveyGrantLeavesTheSurveyUnreported) {
    userData::cleared_stage_id_general(4);
    const int64_t gems = BackendBalance("GE");
    // The error has to be announced before the press that logs it.
    game.ExpectError("RESOURCE INCREASE");
    // The fault hits only the next charge, so the second press below reaches a working backend.
    backend().FaultNext("Currency.Charge", "connection reset");
    Run(Notice::Press_survey());
    // The flag may be set only once the charge has succeeded. If it were set earlier, a failed
    // charge would cost the player the reward, since a reported survey is not paid again.
    EXPECT_FALSE(userData::is_reported_feedback());
    EXPECT_EQ(BackendBalance("GE"), gems);

    Run(Notice::Press_survey());
    EXPECT_TRUE(userData::is_reported_feedback()) << "a later press tries again";
    EXPECT_EQ(BackendBalance("GE"), gems + 5000);
}

}  // namespace
