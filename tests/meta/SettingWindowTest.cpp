/*
 * Operates the settings window as a player does and checks three places after a press: the device
 * record in userData::data_sys, the stored copy and what the scene, display or sound device shows.
 * OpenSettings supplies the running game with the window open for every test except the one on
 * community links, which calls its handlers directly. Presses go by scene path, and parts low in
 * the list are scrolled into view first. Questions come up in the shared notice dialog, so a test
 * answers one before it goes on. The record, the test-mode flag and the list of opened addresses
 * are static, so expectations are built from values read just before the action.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "accounts/Dialog_login.h"
#include "backend/zavod.h"
#include "core/cheat_flags.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/device/ScreenSleep.h"
#include "engine/device/UrlOpener.h"
#include "engine/platform/Display.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "meta/EmailSender.h"
#include "meta/Setting.h"
#include "meta/Setting_account.h"
#include "meta/Setting_contact.h"
#include "meta/Setting_language.h"
#include "meta/Setting_v.h"
#include "meta/SettingsFixture.h"
#include "playerdata/userData.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

using qmtest::kContent;
using qmtest::kNotice;
using qmtest::kPanel;
using qmtest::OpenSettings;

// Each switch is pressed once in normal and once in test mode, so the second round flips back what
// the first one changed and both directions are covered whatever the starting value.
TEST(SettingWindow, EverySwitchFlipsDrawsAndSaves) {
    struct Case {
        const char* control;  // under the content
        const char* key;      // of the device record
    } cases[] = {
        {"system/sound/btn_bgm", "is_bgm"},
        {"system/sound/btn_sfx", "is_sfx"},
        {"system/ui/btn_sleep", "never_sleep"},
        {"system/ui/btn_adStamp", "IS_SHOW_AD_STAMP"},
        {"system/ingame_btns/btn_focus", "is_home_btn"},
        {"system/ingame_btns/btn_grid", "is_grid_btn"},
        {"system/ingame_btns/btn_minimap", "is_minimap"},
        {"system/ingame_btns/btn_progressBar", "is_progressBar"},
        {"system/ingame_btns/btn_damageNum", "is_damageNum"},
    };
    OpenSettings s;
    ASSERT_TRUE(Setting::isShow());
    // Normal mode comes first, while the record and its stored copy move together. In test mode
    // the two part, which is why the stored value is read again before every press.
    for (bool testMode : {false, true}) {
        cheat_flags::isCheat = testMode;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.control) + (testMode ? " in test mode" : ""));
            const std::string before = userData::data_sys.at(c.key);
            const std::string storedBefore = OpenSettings::Stored(c.key);
            // An assert, since a press that hit nothing would make all the checks below compare an
            // unchanged record.
            ASSERT_TRUE(s.game.Press(kContent + "/" + c.control));
            const std::string now = userData::data_sys.at(c.key);
            EXPECT_EQ(now, before == "t" ? "f" : "t");
            // The icon is derived from the record after the press, so it must be redrawn within
            // the same press; no frame is waited for.
            EXPECT_EQ(OpenSettings::Sprite(kContent + "/" + c.control + "/icon"),
                      now == "t" ? "ui/btn_switch_on" : "ui/btn_switch_off");
            // Test mode keeps the record from the store, except for the never-sleep switch.
            const bool written = !testMode || std::string(c.key) == "never_sleep";
            EXPECT_EQ(OpenSettings::Stored(c.key), written ? now : storedBefore);
        }
    }
    // Never-sleep is the one switch here that also sets a device value, so the timeout is compared
    // with the record after its two presses.
    EXPECT_EQ(engine::ScreenSleep::Timeout(), userData::data_sys.at("never_sleep") == "t"
                                                  ? engine::ScreenSleep::kNeverSleep
                                                  : engine::ScreenSleep::kSystemSetting);
}

// The screen section: the start leaves the window as it was opened, then each button by the
// pointer.
TEST(SettingWindow, TheScreenSectionSwitchesTheWindowModeAndTheSync) {
    // The screen section draws from the record, not from the display: at the start the display is
    // windowed while the full-screen button is the marked one. Only a press brings the two
    // together.
    OpenSettings s;
    const std::string screen = kContent + "/screen/";
    EXPECT_EQ(engine::Display::windowMode(), engine::Display::WindowMode::Windowed)
        << "the start does not switch a launched window to full screen";
    EXPECT_EQ(engine::Display::vSyncCount(), 0);
    EXPECT_EQ(Setting_v::resType(), "1024") << "the preset of a 540 pixels wide screen";
    // The section lies below the system block: scroll it into view.
    engine::FindPath(kPanel + "/layout/scrollview")
        ->GetComponent<engine::ui::ScrollRect>()
        ->SetVerticalNormalizedPosition(0.6f);
    // Gives the scrolled list frames to take its new position; the presses below need the buttons
    // to be inside the view.
    s.game.WaitFrames(2);
    // Looks the button up on every call, so it reads the colour after the latest redraw. Orange
    // marks the chosen mode and grey the other.
    const auto colour = [&](const char* button) {
        return engine::FindPath(screen + "btns/" + button)->GetComponent<engine::ui::Image>()->color();
    };
    const engine::Color orange{1.0f, 0.6666667f, 0.0f, 1.0f};
    const engine::Color grey{0.85490197f, 0.8666667f, 0.8509804f, 1.0f};
    EXPECT_EQ(colour("btn_fullScreen"), orange);
    EXPECT_FALSE(OpenSettings::Active(screen + "resolution")) << "no window size in full screen";

    // The count before the first press; two mode buttons and two presses of the sync switch should
    // add four sounds.
    const size_t clicks = s.OneShots().size();
    ASSERT_TRUE(s.game.Press(screen + "btns/btn_windowed"));
    EXPECT_EQ(engine::Display::windowMode(), engine::Display::WindowMode::Windowed);
    // The window takes the size of the preset, here "1024" with 1024 x 576, and not the 540 pixels
    // of the screen it was started on.
    EXPECT_EQ(engine::Display::windowedSize(), (engine::ScreenSize{1024, 576}));
    EXPECT_EQ(userData::data_sys.at("is_full_screen"), "f");
    EXPECT_EQ(colour("btn_windowed"), orange);
    EXPECT_EQ(colour("btn_fullScreen"), grey);
    EXPECT_TRUE(OpenSettings::Active(screen + "resolution"));
    // The sign between the numbers is the multiplication sign, not the letter x.
    EXPECT_EQ(OpenSettings::Text(screen + "resolution/t_value"), "1024 × 576");

    ASSERT_TRUE(s.game.Press(screen + "btns/btn_fullScreen"));
    EXPECT_EQ(engine::Display::windowMode(), engine::Display::WindowMode::FullScreen)
        << "the full-screen button goes back to full screen";
    EXPECT_EQ(userData::data_sys.at("is_full_screen"), "t");
    EXPECT_EQ(colour("btn_fullScreen"), orange);
    EXPECT_FALSE(OpenSettings::Active(screen + "resolution"));

    // The sync starts off, so the first press must turn it on and the second turn it off again.
    for (bool on : {true, false}) {
        ASSERT_TRUE(s.game.Press(screen + "vsync/btn_sync"));
        EXPECT_EQ(engine::Display::vSyncCount(), on ? 1 : 0);
        EXPECT_EQ(OpenSettings::Sprite(screen + "vsync/btn_sync/btn_switch"),
                  on ? "_ui/btn_switch_on" : "_ui/btn_switch_off");
        EXPECT_EQ(OpenSettings::Text(screen + "vsync/btn_sync/t"), json::strUI(195));
        EXPECT_EQ(OpenSettings::Stored("is_vsync"), on ? "t" : "f") << "saved at the press";
        // Searched as a whole, because other messages may have been added to the list around the
        // one expected.
        const auto& ring = tool::messages();
        EXPECT_NE(std::find(ring.begin(), ring.end(), on ? "V-Sync : True" : "V-Sync : False"), ring.end());
    }
    // The sound of the last press may reach the device only after a frame, so the count waits for
    // it.
    s.game.WaitFrames(2);
    EXPECT_EQ(s.OneShots().size(), clicks + 4) << "every press clicks";
    EXPECT_FALSE(OpenSettings::Active(kContent + "/hotkey")) << "the shortcut section stays hidden";
    // The labels are written even though the section is hidden, so its text can be checked without
    // showing it.
    EXPECT_EQ(OpenSettings::Text(kContent + "/hotkey/quest/t_desc"), json::strUI(18));
}

// For the effects switch the order inside the press matters: the click is asked for before the
// record flips. With the two steps swapped, turning effects on would click and turning them off
// would be silent.
TEST(SettingWindow, MusicStartsTheBattleLoopAndOnlyTurningEffectsOffClicks) {
    OpenSettings s;
    const std::string bgm = kContent + "/system/sound/btn_bgm", sfx = kContent + "/system/sound/btn_sfx";
    ASSERT_TRUE(userData::isBgm());
    s.game.Press(bgm);  // off
    s.game.Press(bgm);  // on again: the selected kind, "normal", also in the lobby
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(engine::Audio::Silent()->plays().empty());
    EXPECT_EQ(engine::Audio::Silent()->plays().back().clip, "bgm");

    // Counts only "click", so that other short sounds played in the meantime do not disturb the
    // comparison.
    const auto clicks = [&] {
        auto shots = s.OneShots();
        return std::count(shots.begin(), shots.end(), "click");
    };
    const auto before = clicks();
    s.game.Press(sfx);  // off: the click is asked for while effects are still on
    // One-shots are read after two frames; reading at once could miss a click that is still on its
    // way.
    s.game.WaitFrames(2);
    EXPECT_EQ(clicks(), before + 1);
    s.game.Press(sfx);  // on: asked for while off, so silent
    s.game.WaitFrames(2);
    EXPECT_EQ(clicks(), before + 1);
}

// Covers the battle form of the window: the slowed game, the give-up in place of the quit and the
// switches that drive the battle screen.
TEST(SettingWindow, InABattleItSlowsTheGameGivesUpAndShowsTheBattleButtons) {
    OpenSettings s;
    // The fixture opened the window in its lobby form. It is closed here and shown again once the
    // battle flag is set, so that it is drawn for a battle.
    Setting::Hide();
    // The battle screen's elements the switches drive.
    engine::GameObject& hud = *v::trHud_ingame();
    // The focus button may be absent from the scene, so it is created where missing, together with
    // its "bottom" parent if needed. It keeps the path the switch looks for.
    engine::GameObject* focus = engine::Find(hud, "bottom/btn_focus_base");
    if (!focus)
        focus = &(engine::Find(hud, "bottom") ? *engine::Find(hud, "bottom") : hud.CreateChild("bottom"))
                     .CreateChild("btn_focus_base");
    // Starts hidden, so at least one of the two presses below has to show it.
    focus->SetActive(false);
    states::isIngamePlay = true;

    s.game.WaitReal(1);
    // The speed before opening is kept, because closing must bring back that value and not a fixed
    // one.
    const double speed = engine::Time::timeScale();
    Setting::Show();
    s.game.WaitReal(0.1);
    // The window slows the battle to a tenth instead of stopping it.
    EXPECT_NEAR(engine::Time::timeScale(), 0.1, 1e-6);
    EXPECT_EQ(OpenSettings::Text(kPanel + "/layout/btns/btn_quit/t"), json::strUI(396));
    EXPECT_FALSE(OpenSettings::Active(kContent + "/language")) << "no language change in a battle";

    // Two presses reach both states of the switch. Comparing with the record each time makes the
    // test independent of the value it starts from.
    s.game.Press(kContent + "/system/ingame_btns/btn_focus");
    EXPECT_EQ(focus->activeSelf(), userData::isHomeBtn());
    s.game.Press(kContent + "/system/ingame_btns/btn_focus");
    EXPECT_EQ(focus->activeSelf(), userData::isHomeBtn());

    // The quit button hands over to the battle's give-up, which asks first; cancelling it
    // leaves the battle on.
    s.game.Press(kPanel + "/layout/btns/btn_quit");
    EXPECT_TRUE(OpenSettings::Active(kNotice)) << "the give-up's confirmation";
    s.game.Press(kNotice + "/layout/btns/btn_cancel");
    EXPECT_FALSE(OpenSettings::Active(kNotice));
    // Only a confirmed give-up may end the battle; the flag has to survive opening the question
    // and cancelling it.
    EXPECT_TRUE(states::isIngamePlay);

    s.game.Press(kPanel + "/btn_close");
    // Gives the closing time to finish before the speed is compared with the one read at the
    // start.
    s.game.WaitReal(1);
    EXPECT_FALSE(Setting::isShow());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), speed);
}

// The window has two close buttons, one on the panel and one in its button row, and both have to
// do the same clearing.
TEST(SettingWindow, TheLobbyQuitAsksFirstAndEveryCloseEmptiesTheUnlockEntry) {
    OpenSettings s;
    EXPECT_EQ(OpenSettings::Text(kPanel + "/layout/btns/btn_quit/t"), json::strUI(4));
    for (const char* close : {"/btn_close", "/layout/btns/btn_close"}) {
        SCOPED_TRACE(close);
        // Shown again in each round, because the close button of the round before has hidden it.
        Setting::Show();
        s.game.WaitFrames(1);
        // Any text that is not empty will do: the check is that closing leaves nothing of an
        // unfinished entry behind.
        cheat_flags::cheatPass = "0010";
        s.game.Press(kPanel + close);
        EXPECT_FALSE(Setting::isShow());
        EXPECT_EQ(cheat_flags::cheatPass, "");
    }
    Setting::Show();
    s.game.WaitFrames(1);
    s.game.Press(kPanel + "/layout/btns/btn_quit");
    ASSERT_TRUE(OpenSettings::Active(kNotice));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/t_title"), json::strUI(4));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/t_desc"), json::strUI(5));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/btns/btn_cancel/t"), json::strUI(66));
    s.game.Press(kNotice + "/layout/btns/btn_cancel");
    EXPECT_FALSE(s.game.Runtime().quitRequested()) << "cancel only closes";
    // Works without showing the window again: cancelling closed the notice only and left the
    // settings open beneath it.
    s.game.Press(kPanel + "/layout/btns/btn_quit");
    s.game.Press(kNotice + "/layout/btns/btn_ok");
    // The request is read from the runtime, so the test can see a confirmed quit without its own
    // process ending.
    EXPECT_TRUE(s.game.Runtime().quitRequested());
}

// Picking a language only opens a question. The record and its stored copy change on confirmation,
// and cancelling leaves both at "en".
TEST(SettingWindow, TheLanguageListOffersFiveAndAConfirmedChangeIsStored) {
    OpenSettings s;
    const std::vector<std::string> shown = {"kr", "jp", "tw", "en", "cn"};
    // Walks the whole language table, so a code outside the five has to have its button hidden and
    // not merely go unmentioned.
    for (const auto& l : Setting_language::Languages()) {
        const bool offered = std::find(shown.begin(), shown.end(), l.code) != shown.end();
        EXPECT_EQ(OpenSettings::Active(kContent + "/language/btn_" + l.code), offered) << l.code;
    }
    EXPECT_TRUE(OpenSettings::Active(kContent + "/language/btn_en/selector"));
    // The language buttons lie far down in the list, and a press needs them inside the visible
    // part.
    s.ScrollToEnd();

    s.game.Press(kContent + "/language/btn_jp");
    ASSERT_TRUE(OpenSettings::Active(kNotice));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/t_title"), json::strUI(4036));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/t_desc"), json::strUI(4035));
    s.game.Press(kNotice + "/layout/btns/btn_cancel");
    EXPECT_EQ(userData::language(), "en") << "cancel changes nothing";
    EXPECT_EQ(OpenSettings::Stored("language"), "en");

    cheat_flags::isCheat = true;  // the change is written even in test mode
    // The question is asked anew, since the cancel above dropped the first choice. After the
    // confirmation the log has to report the return to the title.
    s.game.Press(kContent + "/language/btn_jp");
    s.game.Press(kNotice + "/layout/btns/btn_ok");
    EXPECT_EQ(userData::language(), "jp");
    EXPECT_EQ(OpenSettings::Stored("language"), "jp");
    EXPECT_TRUE(s.game.ExpectLog("returns to the title"));

    // The console's change: at once, nothing stored.
    Setting_language::Set_language("kr");
    // Set_language skips the question and the store: the record and the selector move to "kr" at
    // once while the stored value stays "jp".
    EXPECT_EQ(userData::language(), "kr");
    EXPECT_TRUE(OpenSettings::Active(kContent + "/language/btn_kr/selector"));
    EXPECT_FALSE(OpenSettings::Active(kContent + "/language/btn_jp/selector"));
    EXPECT_EQ(OpenSettings::Stored("language"), "jp");
}

// The block has two forms: a guest sees the sign-in button and no privacy or join-date parts, and
// a signed-in player sees name, icon and join date. The guest part runs first, because the cases
// below overwrite the login type.
TEST(SettingWindow, TheAccountBlockFollowsTheLoginType) {
    const std::string account = kContent + "/account";
    const std::string name = account + "/login/desc_account_signed/bg/t";
    const std::string icon = account + "/login/desc_account_signed/bg/icon";
    OpenSettings s;
    // The guest this fixture signed in as.
    EXPECT_TRUE(OpenSettings::Active(account + "/login/unsigned"));
    EXPECT_FALSE(OpenSettings::Active(account + "/login/signed"));
    EXPECT_EQ(OpenSettings::Text(name), json::strUI(5042));
    for (const char* part :
         {"/btn_privacy", "/desc_privacy", "/agreement", "/login/desc_account_signed/bg/icon"})
        EXPECT_FALSE(OpenSettings::Active(account + part)) << part;
    EXPECT_EQ(OpenSettings::Text(account + "/desc_account/t"), json::strUI(8000));
    // Called directly and not by a press, so the refusal is shown to lie in the handler itself.
    Setting_account::Press_withdrawal();
    EXPECT_FALSE(OpenSettings::Active(kNotice)) << "a guest has nothing to delete";
    // A guest signs in from here through the sign-in dialog, which offers no guest button.
    s.ScrollToEnd();
    ASSERT_TRUE(s.game.Press(account + "/login/unsigned/btn_signIn"));
    EXPECT_TRUE(OpenSettings::Active("canvas/ui_new/dialog_login"));
    EXPECT_FALSE(OpenSettings::Active("canvas/ui_new/dialog_login/layout/btns/btn_guest"));
    // Closed again so that the sign-in dialog does not lie over the buttons pressed later.
    Dialog_login::Hide();

    // The name line takes the display name if there is one, then the mail address, then a fixed
    // text naming the service. The second row has both and expects "Me"; the third has neither.
    struct Case {
        const char* type;
        std::vector<std::pair<std::string, std::string>> record;
        const char* language;
        const char* nameLine;
    } cases[] = {
        {"google", {{"EMAIL_GOOGLE", "me@example.org"}}, "en", "me@example.org"},
        {"google", {{"EMAIL_GOOGLE", "me@example.org"}, {"DISPLAY_NAME_GOOGLE", "Me"}}, "kr", "Me"},
        {"google", {}, "tw", "SIGNED WITH GOOGLE"},
        {"apple", {{"EMAIL_APPLE", "a@example.org"}}, "jp", "a@example.org"},
        {"apple", {}, "es", "SIGNED WITH APPLE"},  // not offered: English, "en-US"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.nameLine);
        // The login type is kept both in the user's record and in the backend, so both are set to
        // the same value before the redraw.
        userData::account_type(c.type);
        zavod::loginType_current = c.type;
        // The account record carries over between cases. Without the erasing, the display name of
        // the second case would still be shown in the third, which expects the fixed text.
        for (const char* key : {"EMAIL_GOOGLE", "DISPLAY_NAME_GOOGLE", "EMAIL_APPLE", "DISPLAY_NAME_APPLE"})
            userData::info_account.erase(key);
        for (const auto& [key, value] : c.record) userData::info_account[key] = value;
        userData::data_sys["language"] = c.language;
        // The redraw is a task, so frames are run until it is done; reading the texts earlier
        // could find those of the case before.
        engine::Task<void> redraw = Setting_account::RefreshUI();
        ASSERT_TRUE(s.game.Runtime().RunUntil([&] { return redraw.IsDone(); }, 2));

        EXPECT_FALSE(OpenSettings::Active(account + "/login/unsigned"));
        EXPECT_TRUE(OpenSettings::Active(account + "/login/signed"));
        EXPECT_EQ(OpenSettings::Text(name), c.nameLine);
        EXPECT_TRUE(OpenSettings::Active(icon));
        EXPECT_EQ(OpenSettings::Sprite(icon), std::string("ui/icon_") + c.type);
        EXPECT_EQ(OpenSettings::Text(account + "/desc_account/t"), json::strUI(6012));
        EXPECT_TRUE(OpenSettings::Active(account + "/btn_privacy"));
        // The join date in the short date of the language's culture.
        engine::Task<DateTime> joined = userData::date_join();
        // The join date comes from a task as well, and Result() is read only after it has
        // finished.
        ASSERT_TRUE(s.game.Runtime().RunUntil([&] { return joined.IsDone(); }, 2));
        const DateTime d = joined.Result();
        // Pads to two digits: 3 becomes "03" and 12 stays "12".
        auto pad = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        const std::string y = std::to_string(d.year()), m = std::to_string(d.month()),
                          day = std::to_string(d.day());
        // The expected dates are put together by hand, so the formatting under test is not used to
        // check itself. For month 3 and day 5, Korean ends in "-03-05", Taiwanese in "/3/5",
        // Japanese in "/03/05", and English begins with "3/5/". "es" is listed too, because at()
        // throws for a code that is not in the map.
        const std::map<std::string, std::string> byLanguage = {
            {"kr", y + "-" + pad(d.month()) + "-" + pad(d.day())},  // ko-KR
            {"tw", y + "/" + m + "/" + day},                        // zh-TW
            {"jp", y + "/" + pad(d.month()) + "/" + pad(d.day())},  // ja-JP
            {"en", m + "/" + day + "/" + y},                        // en-US
            {"es", m + "/" + day + "/" + y},                        // read as "en"
        };
        const std::string expected = byLanguage.at(c.language);
        EXPECT_EQ(OpenSettings::Text(account + "/agreement/t"), json::strUI(1) + " : " + expected);
    }
    // The last case left a signed-in account, so this button is visible. Confirming its question
    // leads to the account deletion window.
    ASSERT_TRUE(s.game.Press(account + "/login/signed/btn_signOut"));
    ASSERT_TRUE(OpenSettings::Active(kNotice));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/t_title"), json::strUI(5036));
    EXPECT_EQ(OpenSettings::Text(kNotice + "/layout/t_desc"), json::strUI(8009));
    s.game.Press(kNotice + "/layout/btns/btn_ok");
    EXPECT_TRUE(s.game.WaitActive("canvas/ui_new/dialog/dialog_withdrawal", 2))
        << "the deletion window opens";
}

// Covers the three ways to support: a prepared mail, the help desk and the coupon button.
TEST(SettingWindow, TheSupportRowWritesTheMailAndTheCouponButtonFollowsTheVersion) {
    OpenSettings s;
    // The list of opened addresses keeps growing, so the test compares with its length at this
    // point and not with a fixed number.
    const size_t opened = engine::UrlOpener::Opened().size();
    Setting::Press_sendEmail();
    ASSERT_EQ(engine::UrlOpener::Opened().size(), opened + 1);
    // The whole mail link is compared, because the subject and body have to be escaped already:
    // %20 is a space, %3A a colon and %0A a line break. The account id and version go through
    // EscapeURL, as they could hold characters that would break the link.
    EXPECT_EQ(engine::UrlOpener::Opened().back(),
              "mailto:" + configs::URL_EMAIL +
                  "?subject=FAQ.%20QUILLMARCH&body=REQUIRE%20INFORMATION%20.%20SERVICE%20ID" + "%20%3A%20" +
                  EmailSender::EscapeURL(zavod::openId()) + "%0AVERSION%20%3A%20" +
                  EmailSender::EscapeURL(v::strAppVersion()) + "%0A%0A%0A");
    // A plus sign has to become %2B, and a space becomes %20 rather than a plus. A letter outside
    // ASCII is escaped byte by byte: é is two bytes in UTF-8 and gives %C3%A9.
    EXPECT_EQ(EmailSender::EscapeURL("a+b c/é"), "a%2Bb%20c%2F%C3%A9");

    // The help desk opens for the signed-in account.
    s.ScrollToEnd();
    ASSERT_TRUE(s.game.Press(kContent + "/faq/btn_support"));
    // The help desk is given uuId, while the mail carries openId. Comparing the whole list also
    // proves that it was opened exactly once.
    EXPECT_EQ(services::Services::Current()->plugin().helpDeskOpenings(),
              (std::vector<std::string>{zavod::uuId()}));

    const std::string coupon = kContent + "/faq/btn_coupon";
    EXPECT_TRUE(OpenSettings::Active(coupon)) << "version 0.52, coupon version 0.52";
    EXPECT_EQ(OpenSettings::Text(coupon + "/t_title"), json::strUI(67));
    // With the coupon version at 0.51 and the program at 0.52 the two no longer match, so the
    // button goes. It is redrawn by Show, which may be called while the window is already open.
    configs::VERSION_COUPON = 0.51f;
    Setting::Show();
    EXPECT_FALSE(OpenSettings::Active(coupon));
}

TEST(SettingWindow, CommunityLinksOpenTheirAddressesAndUnknownKeysOpenNothing) {
    // Set before the table below is built, since each case copies its expected address at that
    // moment.
    configs::URL_DISCORD = "https://community.example/quillmarch";
    userData::data_sys["language"] = "en";  // the help page link reads it
    // The handlers are plain functions without arguments, so the table can hold them as pointers
    // and call them in turn.
    struct Case {
        void (*press)();
        std::string opened;  // "" when the address is refused (empty, or not a page)
    } cases[] = {
        {Setting_contact::Press_discord, configs::URL_DISCORD},
        {Setting_contact::Press_faq, ""},      // "faq" is not in the table
        {Setting_contact::Press_twitter, ""},  // nor are the other social pages
        {Setting_contact::Press_email, ""},    // a bare address is not a page
    };
    for (const Case& c : cases) {
        const size_t before = engine::UrlOpener::Opened().size();
        c.press();
        // A refused address must leave the list as long as it was, and an accepted one adds
        // exactly one entry. The assert also guards the back() below.
        ASSERT_EQ(engine::UrlOpener::Opened().size(), before + (c.opened.empty() ? 0 : 1));
        if (!c.opened.empty()) {
            EXPECT_EQ(engine::UrlOpener::Opened().back(), c.opened);
        }
    }
    // These keys are only looked up and not opened, which checks the table from key to configured
    // address by itself.
    EXPECT_EQ(Setting_contact::Address("information"), configs::URL_NOTICE);
    EXPECT_EQ(Setting_contact::Address("privacy"), configs::URL_PRIVACY);
    EXPECT_EQ(Setting_contact::Address("google"), configs::URL_GOOGLE);
}

}  // namespace
