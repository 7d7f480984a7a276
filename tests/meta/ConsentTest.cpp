// The consent dialog the scene carries: its labels, the agreement stored with its trusted
// date, and the refusal that records nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "meta/Gdpr.h"
#include "playerdata/userData.h"
#include "sheets/json.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

const std::string kDialog = "canvas/ui_new/dialog/dialog_gdpr";

// The game's scene and sheets with the trusted clock, and the consent dialog brought up as a
// scene that shows it would.
class Consent : public ::testing::Test {
  protected:
    // states::openedWindows is static state that outlives a single test, and Noty counts its
    // entries, so it is emptied for every fixture. The clock component is attached to the scene's
    // system object and published through states::time before a test can press a button.
    Consent() {
        game.WaitFrames(2);
        EXPECT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        states::time = &v::trSystem()->AddComponent<qm::time>();
        states::openedWindows.clear();
    }
    // This body runs before the game member is torn down, so states::time is already null when the
    // scene goes and cannot be left pointing at a dead component.
    ~Consent() override { states::time = nullptr; }

    engine::GameObject& Dialog() {
        return *engine::Find(*engine::FindPath("canvas/ui_new"), "dialog/dialog_gdpr");
    }
    void Open() {
        engine::GameObject& d = Dialog();
        d.parent()->SetActive(true);
        d.SetActive(true);
        game.WaitFrames(2);
    }
    // A missing object or text component yields a marker holding the path, not a crash, so the
    // comparison in the test fails with a message that says which label was not found.
    std::string Label(const std::string& path) {
        engine::GameObject* o = engine::Find(Dialog(), path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label " + path + ">";
    }
    bool Press(const std::string& button) { return game.Press(kDialog + "/layout/bottom/" + button); }
    // Presses agree and waits until the store holds the date.
    DateTime Agree() {
        // The old date is deleted first so that the wait below can only be ended by this press.
        // Without it the second call in a test would find the first date at once and return it.
        prefs::Del("gdpr_checkedDate");
        EXPECT_TRUE(Press("btn_agree"));
        EXPECT_TRUE(game.Runtime().RunUntil([] { return prefs::Is("gdpr_checkedDate"); }, 5));
        return prefs::Get_data("gdpr_checkedDate")->AsDateTime();
    }
    // Counts entries instead of testing for presence, so a duplicate left by a second refusal
    // would show as 2.
    static size_t Noty() {
        return std::count(states::openedWindows.begin(), states::openedWindows.end(), "dialog_noty");
    }

    qmtest::TestGame game;
};

TEST_F(Consent, TheLabelsComeInTheInterfaceLanguage) {
    for (const char* language : {"en", "kr", "jp"}) {
        SCOPED_TRACE(language);
        userData::language(language);
        // The dialog is switched off so that Open switches it on again under the new language. The
        // expected strings also come from strUI after the change, so both sides follow the same
        // language.
        Dialog().SetActive(false);
        Open();
        EXPECT_EQ(Label("layout/scrollView/title/t_title"), json::strUI(0));
        EXPECT_EQ(Label("layout/scrollView/viewport/content/t_desc"), json::strUI(3));
        EXPECT_EQ(Label("layout/bottom/btn_agree/t"), json::strUI(1));
        EXPECT_EQ(Label("layout/bottom/btn_disagree/t"), json::strUI(2));
    }
}

TEST_F(Consent, AgreeingStoresTheFlagAndTheTrustedTimeAndAgainTheLaterTime) {
    Open();
    const DateTime first = Agree();
    EXPECT_TRUE(prefs::Get_data("gdpr_isChecked")->AsBool());
    Gdpr* gdpr = Dialog().GetComponent<Gdpr>();
    ASSERT_NE(gdpr, nullptr);
    EXPECT_TRUE(gdpr->isChecked);
    EXPECT_NEAR(static_cast<double>(gdpr->checkedDate.ms - first.ms), 0, 1e3) << "the stored time";
    EXPECT_TRUE(Dialog().activeSelf()) << "the answer does not close the dialog";

    // The device clock jumps forward by 3600 * 1000 = 3,600,000 ms. The second date must then lie
    // between 3,598,000 and 3,602,000 ms after the first, which leaves two seconds for the run
    // itself.
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 3600 * 1000);
    const DateTime second = Agree();
    EXPECT_NEAR(static_cast<double>(second.ms - first.ms), 3600e3, 2e3) << "the second press's time";
    EXPECT_NEAR(static_cast<double>(gdpr->checkedDate.ms - second.ms), 0, 1e3);
}

TEST_F(Consent, RefusingRecordsNothingAndMarksTheMessageBoxOnce) {
    Open();
    EXPECT_TRUE(Press("btn_disagree"));
    EXPECT_TRUE(Press("btn_disagree"));
    game.WaitFrames(2);
    EXPECT_FALSE(prefs::Is("gdpr_isChecked"));
    EXPECT_FALSE(prefs::Is("gdpr_checkedDate"));
    EXPECT_EQ(Noty(), 1u) << "one entry however often the player refuses";
    const auto& ring = tool::messages();
    EXPECT_NE(std::find(ring.begin(), ring.end(), "GDPR disagree"), ring.end());
    EXPECT_TRUE(Dialog().activeSelf());

    // A refusal after an agreement leaves the agreement as it was.
    const DateTime agreed = Agree();
    EXPECT_TRUE(Press("btn_disagree"));
    game.WaitFrames(2);
    EXPECT_TRUE(prefs::Get_data("gdpr_isChecked")->AsBool());
    // Compared exactly, without a tolerance: a refusal that wrote the date again would change the
    // milliseconds.
    EXPECT_EQ(prefs::Get_data("gdpr_checkedDate")->AsDateTime().ms, agreed.ms);
    EXPECT_EQ(Noty(), 1u);
}

}  // namespace
