/*
 * Checks the title screen, the lobby's account panel, its bottom menu and its window switching on
 * a scene whose sheets are parsed but whose start-up chain has not run. A test builds its own
 * LobbyScene, writes the static state that the lobby code reads, such as the language, the player
 * stats or the login type, and only then calls the static method that draws it. The outcome is
 * read back from scene objects found by path. Cases in a loop share one scene, so a later case
 * also shows that the marks of the earlier one are gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/zavod.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/Attendance.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_account.h"
#include "lobby/Title.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The scene and the game's sheets, without the start-up chain.
struct LobbyScene {
    qmtest::TestGame game;
    // The member game is constructed before this body runs, so the scene already exists when the
    // sheets are parsed. The ASSERT macros return from the function and cannot be used in a
    // constructor, so a failed parse is reported and the test carries on.
    LobbyScene() { EXPECT_TRUE(json::ParsingSheets(qmtest::GameSheets())); }
};

// The path is relative to the HUD. The callers dereference the result directly, so the object has
// to exist in the scene.
engine::GameObject* Hud(const std::string& path) {
    return engine::Find(*v::trUI_new(), "window/hud/" + path);
}

TEST(Title, TheLogoFollowsTheInterfaceLanguage) {
    LobbyScene scene;
    // "de" stands for a language without a logo of its own, which takes the English one.
    struct Case {
        const char* language;
        const char* logo;
    } cases[] = {{"kr", "ui/logo_kr"}, {"jp", "ui/logo_jp"}, {"tw", "ui/logo_tw"},
                 {"cn", "ui/logo_cn"}, {"de", "ui/logo_en"}, {"en", "ui/logo_en"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Title::LogoSprite(c.language), c.logo) << c.language;
        // The stored language has to change before Show, which picks the sprite from it.
        userData::language(c.language);
        Title::Show();
        auto* logo = engine::Find(*Title::tr(), "layout/img_title")->GetComponent<engine::ui::Image>();
        EXPECT_EQ(logo->sprite(), engine::render::Sprites::Get(c.logo)) << c.language;
    }
    EXPECT_TRUE(Title::tr()->activeSelf());
    EXPECT_TRUE(Title::isShow);
    Title::Hide();
    EXPECT_FALSE(Title::tr()->activeSelf());
    EXPECT_FALSE(Title::isShow);
}

TEST(LobbyAccount, ThePanelShowsNicknameLevelAndExperience) {
    LobbyScene scene;
    // The label is the level id plus one, and the bar is exp / (level_id * 10 + 10). Level id 1
    // needs 20, so 10 points fill 0.5; level id 9 needs 100, so 99 points fill 0.99.
    struct Case {
        int levelId, exp;
        const char* level;
        float fill;
    } cases[] = {{0, 0, "Lv.1", 0.0f}, {0, 5, "Lv.1", 0.5f}, {1, 10, "Lv.2", 0.5f}, {9, 99, "Lv.10", 0.99f}};
    for (const Case& c : cases) {
        userData::data_player_stats["level_id"] = c.levelId;
        userData::data_player_stats["exp"] = c.exp;
        Lobby_account::SetUI();
        EXPECT_EQ(Lobby_account::exp_max(), c.levelId * 10 + 10);
        EXPECT_EQ(Lobby_account::t_level()->text(), c.level);
        EXPECT_FLOAT_EQ(Lobby_account::exp_bar()->fillAmount(), c.fill) << c.level;
        EXPECT_EQ(Lobby_account::t_nickname()->text(), zavod::nickname());
    }
}

TEST(Lobby, TheSelectorMarksOnlyTheNamedBottomMenu) {
    LobbyScene scene;
    // "setting" and an unknown name match no entry of menu_names. Their expected mark is the empty
    // text, which equals no menu, so every selector must be off, including the one that the "base"
    // case lit.
    struct Case {
        const char* name;
        const char* marked;  // "" for none
    } cases[] = {{"map", "map"}, {"shop", "shop"}, {"base", "base"}, {"setting", ""}, {"nothing", ""}};
    for (const Case& c : cases) {
        Lobby::Set_menu_selector(c.name);
        for (const std::string& menu : Lobby::menu_names)
            EXPECT_EQ(Hud("btns/btn_" + menu + "/selector")->activeSelf(), menu == c.marked)
                << c.name << " " << menu;
    }
}

TEST(Lobby, TheLabelsAndThePostboxButtonByLoginType) {
    LobbyScene scene;
    struct Case {
        const char* loginType;
        bool post;
    } cases[] = {{"guest", false}, {"google", true}, {"apple", true}};
    const std::pair<const char*, int> labels[] = {
        {"base", 7021}, {"map", 7034}, {"inventory", 7035}, {"shop", 103}, {"lifestone", 16}};
    for (const Case& c : cases) {
        zavod::loginType_current = c.loginType;
        // SetUI reads the login type when called, and it also puts the selector back on the map.
        Lobby::SetUI();
        EXPECT_EQ(Hud("top/btn_post")->activeSelf(), c.post) << c.loginType;
        EXPECT_TRUE(Hud("btns/btn_map/selector")->activeSelf());
    }
    for (const auto& [menu, textId] : labels)
        EXPECT_EQ(Hud(std::string("btns/btn_") + menu + "/t")->GetComponent<engine::ui::Text>()->text(),
                  json::strUI(textId))
            << menu;
}

TEST(Lobby, HidingAllWindowsOnlyDeactivatesThem) {
    LobbyScene scene;
    for (const char* name : {"account", "attendance", "collection", "dialog_setting"}) {
        engine::GameObject* w = Lobby::trWindows(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->activeSelf()) << name << " is hidden by the set-up";
        // All four are switched on first, so that the call below has something to hide.
        w->SetActive(true);
    }
    Lobby::Hide_windowAll();
    for (const char* name : {"account", "attendance", "collection", "dialog_setting"})
        EXPECT_FALSE(Lobby::trWindows(name)->activeSelf()) << name;
    EXPECT_EQ(Lobby::trWindows("shop"), nullptr) << "not a lobby window";
}

TEST(Lobby, ShowingAWindowActivatesItAlone) {
    LobbyScene scene;
    userData::data_player_stats["level_id"] = 0;
    userData::data_player_stats["exp"] = 0;
    // Opened by hand so that Show_window has another window to close.
    Lobby::trWindows("account")->SetActive(true);
    Lobby::Show_window("attendance");
    EXPECT_TRUE(Lobby::trWindows("attendance")->activeSelf());
    EXPECT_FALSE(Lobby::trWindows("account")->activeSelf());
    EXPECT_FALSE(Attendance.isShow) << "activation only: the window's own show did not run";
}

}  // namespace
