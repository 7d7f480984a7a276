// The news panel, news rows and labelled rows that a layout may carry.
#include <gtest/gtest.h>

#include <string>

#include "core/keys.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Item_quest.h"
#include "meta/News_item.h"
#include "meta/News_ui.h"
#include "playerdata/userData.h"
#include "playerdata/userData_news.h"
#include "sheets/json.h"
#include "sheets/json_language.h"
#include "sheets/json_news.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

class NewsTest : public ::testing::Test {
  protected:
    // Both the language source and the player's language are fixed to en, so the expected texts
    // and selectedLanguage do not depend on the machine that runs the test.
    void SetUp() override {
        keys::SetLanguageSource([] { return std::string("en"); });
        ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        userData::language("en");
    }
    static std::string TextOf(engine::GameObject& from, const char* path) {
        return engine::Find(from, path)->GetComponent<engine::ui::Text>()->text();
    }
    // A news row named by its id, with the parts a row has.
    static engine::GameObject& Row(int id) {
        // The object's name is the id in text form, and News_item::Init takes its id from there: a
        // row named "7" ends up with id 7. The caller adds News_item only after this returns, when
        // the child paths it looks up already exist.
        engine::GameObject& row = engine::CreateObject(std::to_string(id));
        row.CreateChild("sprite").CreateChild("icon").AddComponent<engine::ui::Image>();
        engine::GameObject& name = row.CreateChild("name");
        name.CreateChild("t_name").AddComponent<engine::ui::Text>();
        name.CreateChild("t_desc").AddComponent<engine::ui::Text>();
        engine::GameObject& reward = row.CreateChild("reward");
        reward.AddComponent<engine::ui::Button>();
        reward.CreateChild("t").AddComponent<engine::ui::Text>();
        reward.CreateChild("icon").AddComponent<engine::ui::Image>();
        row.CreateChild("remove").AddComponent<engine::ui::Button>();
        return row;
    }

    qmtest::TestGame game;
};

TEST_F(NewsTest, ThePanelWritesItsLabelsAndItsCloseButtonHidesIt) {
    engine::GameObject* panel = engine::FindPath("canvas/ui_new/window/news");
    ASSERT_NE(panel, nullptr);
    auto* news = panel->GetComponent<News_ui>();
    ASSERT_NE(news, nullptr) << "the layout carries the panel component";
    // Pre resolves the panel's references and Refresh writes the labels. Both are called by hand
    // because the panel has not been shown yet.
    news->Pre();
    EXPECT_EQ(news->tr.Get(), panel);
    EXPECT_EQ(news->trContent.Get(), engine::Find(*panel, "layout/scrollView/viewport/content"));
    news->Refresh();
    EXPECT_EQ(TextOf(*panel, "layout/t_title"), json::strUI(89));
    EXPECT_EQ(TextOf(*panel, "layout/t_desc"), json::strUI(90));
    EXPECT_EQ(TextOf(*panel, "layout/close/t"), json::strUI(91));
    // The panel has to be active, and a frame has to pass, before its close button is pressed.
    panel->SetActive(true);
    game.WaitFrames(1);
    ASSERT_TRUE(game.Press("canvas/ui_new/window/news/layout/close"));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(NewsTest, ARowShowsWhatItsNewsStateAllows) {
    const std::string language(json_language::CurrentKey());
    // The title is stored under the column of the current language, because that is the column a
    // row reads its description from. The reward gem_300 becomes the text "300" with an icon,
    // while survey_1 gives neither a text nor an icon.
    json_news::data[7] = sheet_text_row{{language, "Seven"}, {"reward", "gem_300"}};
    json_news::data[8] = sheet_text_row{{language, "Eight"}, {"reward", "survey_1"}};
    // State 2 offers the reward, state 1 offers removal, and state 0 hides the whole row. State 5
    // leaves the row visible with neither button. Id 9 has no sheet entry and no state, and still
    // shows as a row with empty texts.
    struct Case {
        int id;
        int state;  // -1: no state
        bool reward, rewardIcon, remove, row;
        const char* desc;
        const char* rewardText;
    } cases[] = {
        {7, 2, true, true, false, true, "Seven", "300"}, {8, 2, true, false, false, true, "Eight", ""},
        {7, 1, false, true, true, true, "Seven", ""},    {7, 0, false, true, true, false, "Seven", ""},
        {7, 5, false, true, false, true, "Seven", ""},   {9, -1, false, true, false, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " state " + std::to_string(c.state));
        // Emptied for each case, so that a state of -1 really means no entry and not the one left
        // by an earlier case.
        userData_news::data.clear();
        if (c.state >= 0) userData_news::data[c.id] = c.state;
        engine::GameObject& row = Row(c.id);
        auto& item = row.AddComponent<News_item>();
        item.Init();
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.selectedLanguage, "en");
        EXPECT_EQ(TextOf(row, "name/t_desc"), c.desc);
        EXPECT_EQ(engine::Find(row, "reward")->activeSelf(), c.reward);
        // activeSelf is the object's own flag and ignores its parents. The icon can therefore be
        // on under a reward button that is off, as in state 1, because only a shown survey reward
        // switches it off.
        EXPECT_EQ(engine::Find(row, "reward/icon")->activeSelf(), c.rewardIcon);
        EXPECT_EQ(engine::Find(row, "remove")->activeSelf(), c.remove);
        EXPECT_EQ(row.activeSelf(), c.row);
        EXPECT_EQ(TextOf(row, "reward/t"), c.rewardText);
        // Id 7 occurs in four cases, so each row is destroyed before another one with the same
        // name is created.
        engine::Destroy(row);
    }
}

TEST_F(NewsTest, ALabelledRowReadsItsIdAndDestroysItself) {
    engine::GameObject& row = engine::CreateObject("quest_row");
    engine::GameObject& title = row.CreateChild("layout").CreateChild("t_title");
    title.AddComponent<engine::ui::Text>();
    row.CreateChild("t_desc").AddComponent<engine::ui::Text>();
    auto& item = row.AddComponent<Item_quest>();
    // Text that is not a number gives 0. It comes after "42" on the same component, so this also
    // shows that the old id is overwritten and not kept.
    for (auto [text, id] : {std::pair{"42", 42}, std::pair{"x", 0}}) {
        item.Init(text);
        EXPECT_EQ(item.id, id) << text;
    }
    // The title sits one level down under layout and the description directly under the row, so
    // the two accessors must find their texts at different depths.
    EXPECT_EQ(item.t_title(), title.GetComponent<engine::ui::Text>());
    ASSERT_NE(item.t_desc(), nullptr);
    // The reference follows the object's lifetime and reads false once the object is destroyed.
    // After the frame below, row, title and item all refer to destroyed things and must not be
    // used.
    engine::Ref<engine::GameObject> held(row);
    item.SelfDestroy();
    game.WaitFrames(1);
    EXPECT_FALSE(held);
}

}  // namespace
