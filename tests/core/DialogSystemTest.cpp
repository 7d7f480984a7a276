/*
 * Shows each system message on a device set to some language and checks the text, the page its OK
 * button opens and the request to quit. Every case builds its own game, because the language is
 * part of the fixture and OK ends the application.
 */
#include <gtest/gtest.h>

#include "core/Dialog_system.h"
#include "core/configs.h"
#include "engine/Scene.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/Text.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kPanel = "canvas/ui_new/dialog/dialog_system";

std::string Shown(const std::string& child) {
    engine::GameObject* o = engine::FindPath(kPanel + "/" + child);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "<none>";
}

qmtest::Fixture Device(const char* language) {
    qmtest::Fixture f;
    f.device.language = language;
    return f;
}

// Each message in the device's language, its OK action, then the application closes.
TEST(DialogSystem, MessagesInTheDeviceLanguageAndTheirButtons) {
    // The locale selects the table column: ko_KR reads "korean", while it_IT falls back to
    // "english". An empty opens means that OK only quits.
    struct Case {
        const char* locale;
        void (*show)();
        int entry;
        const char* tableLanguage;
        std::string opens;
    } cases[] = {
        {"it_IT", Dialog_system::Show_breaktime, 0, "english", configs::URL_NOTICE},
        {"ko_KR", Dialog_system::Show_versionUpdate, 1, "korean", configs::URL_GOOGLE},
        {"th_TH", Dialog_system::Show_needInternet, 2, "thai", ""},
        {"zh_TW", Dialog_system::Show_saveError, 172, "chinese_traditional", ""},
    };
    for (const auto& c : cases) {
        qmtest::TestGame game(Device(c.locale));
        game.ExpectError("system error");
        c.show();
        ASSERT_TRUE(game.WaitActive(kPanel, 1)) << c.locale;
        EXPECT_EQ(Shown("layout/t_desc"), Dialog_system::TextOf(c.entry, c.tableLanguage)) << c.locale;
        // Without this check a table entry that is empty would match an equally empty label.
        EXPECT_FALSE(Shown("layout/t_desc").empty());
        // The list of opened pages may already hold earlier ones, so the case compares its length
        // before and after the press.
        size_t opened = engine::UrlOpener::Opened().size();
        EXPECT_TRUE(game.Press(kPanel + "/layout/btns/btn_ok"));
        EXPECT_TRUE(game.Runtime().quitRequested()) << c.locale;
        if (!c.opens.empty()) {
            ASSERT_EQ(engine::UrlOpener::Opened().size(), opened + 1) << c.locale;
            EXPECT_EQ(engine::UrlOpener::Opened().back(), c.opens);
        } else {
            EXPECT_EQ(engine::UrlOpener::Opened().size(), opened) << c.locale;
        }
    }
}

TEST(DialogSystem, TheErrorCodeLineOnlyWithACode) {
    qmtest::TestGame game(Device("en_US"));
    game.ExpectError("system error");
    Dialog_system::Show_error("18");
    EXPECT_EQ(Shown("layout/t_desc"), Dialog_system::TextOf(3, "english") + "\nERROR CODE : 18");
    // The second call rewrites the whole text, so the code line of the first one must not linger.
    Dialog_system::Show_error("");
    EXPECT_EQ(Shown("layout/t_desc"), Dialog_system::TextOf(3, "english"));
    // An entry number outside the table throws instead of showing an empty message.
    EXPECT_THROW(Dialog_system::SetUI_labels(12345, ""), std::out_of_range);
}

}  // namespace
