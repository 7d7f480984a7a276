/*
 * Drives the coupon dialog from the settings window against a local backend seeded with three
 * coupons. Building a CouponEntry starts the game, scrolls to the coupon button and opens the
 * dialog, and Submit then types a code, presses the button and returns how many backend calls
 * followed. That number separates the outcomes: 0 for a code refused on the spot, 1 for a
 * redemption that grants nothing, 2 for a redemption followed by a charge. The dialog and the
 * toast keep static state, so the loops hide, close, reopen or clear them between cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/zavod.h"
#include "backend/zavod_resource.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "engine/Scene.h"
#include "meta/Dialog_input.h"
#include "meta/SettingsFixture.h"
#include "services/LocalBackend.h"
#include "sheets/json.h"

using namespace qm;
using qmtest::OpenSettings;

namespace {

const std::string kDialog = "canvas/ui_new/window/dialog_input";

// EMPTY exists but carries no items, so a known coupon without a reward can be told apart from a
// code the backend does not hold.
qmtest::Fixture WithCoupons() {
    qmtest::Fixture f = OpenSettings::Start();
    f.With(services::LocalBackend::kSeedFileName, R"({"coupons": [
        {"code": "GEMS5", "items": [{"item_code": "1", "item_count": 300}]},
        {"code": "TENLETTERS", "items": [{"item_code": "1", "item_count": 20}]},
        {"code": "EMPTY", "items": []}]})");
    return f;
}

// The settings window with the coupon entry opened from its button.
struct CouponEntry : OpenSettings {
    // The seeded fixture goes to the base constructor, so the coupons are in place before any
    // member of this struct is used.
    CouponEntry() : OpenSettings(WithCoupons()) {
        ScrollToEnd();
        EXPECT_TRUE(game.Press(qmtest::kContent + "/faq/btn_coupon"));
        EXPECT_TRUE(Active(kDialog));
    }
    // Types the code and presses submit; answers the backend requests it caused.
    int Submit(const std::string& code) {
        // CallCount is a running total, so only the difference belongs to this submission. The
        // second reading comes after the wait, when the requests have had time to go out. Callers
        // provide an empty field, either by reopening the dialog or by erasing the previous code.
        const int calls = zavod::CallCount();
        game.Type(kDialog + "/layout/inputbox", code);
        game.Press(kDialog + "/layout/btns/btn_submit");
        game.WaitReal(1);
        return zavod::CallCount() - calls;
    }
    static std::string Toast() { return Text("canvas/ui_new/toast/layout/btn/t"); }
};

TEST(CouponEntry, OpensEmptyWithItsTextsAndALimitOfFifteen) {
    CouponEntry c;
    EXPECT_EQ(OpenSettings::Text(kDialog + "/layout/top/t_title"), json::strUI(42));
    EXPECT_EQ(OpenSettings::Text(kDialog + "/layout/t_desc"), json::strUI(50));
    EXPECT_EQ(OpenSettings::Text(kDialog + "/layout/inputbox/Placeholder"), json::strUI(67));
    EXPECT_FALSE(OpenSettings::Active(kDialog + "/layout/waiting"));
    // Twenty letters are typed and the first fifteen, A to O, stay. The field is wider than the
    // ten letters a code may have, so a code that is too long can still be entered and refused
    // with a message.
    c.game.Type(kDialog + "/layout/inputbox", "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(OpenSettings::Text(kDialog + "/layout/inputbox/t"), "ABCDEFGHIJKLMNO");
    // Every opening starts empty.
    c.game.Press(kDialog + "/btn_close");
    EXPECT_FALSE(OpenSettings::Active(kDialog));
    c.game.Press(qmtest::kContent + "/faq/btn_coupon");
    EXPECT_EQ(OpenSettings::Text(kDialog + "/layout/inputbox/t"), "");
}

TEST(CouponEntry, CodesOutsideFiveToTenLettersAreRefusedWithoutARequest) {
    struct Case {
        const char* code;
        // An empty code has a text of its own. ABCD and ABCDEFGHIJK have 4 and 11 letters, just
        // outside the range of 5 to 10. The umlaut code has 4 letters but 8 bytes in UTF-8, so it
        // would pass if the length were counted in bytes.
        int textId;
    } cases[] = {{"", 6019}, {"ABCD", 79}, {"ABCDEFGHIJK", 79}, {"ÄÖÜß", 79}};
    CouponEntry c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        // Hidden first, so that the text read after Submit is not left over from the previous
        // case, which mostly shows the same string.
        Toast::Hide();
        EXPECT_EQ(c.Submit(k.code), 0);
        EXPECT_EQ(CouponEntry::Toast(), json::strUI(k.textId));
        EXPECT_TRUE(OpenSettings::Active(kDialog));
        c.game.Press(kDialog + "/btn_close");
        c.game.Press(qmtest::kContent + "/faq/btn_coupon");
    }
}

TEST(CouponEntry, AnAcceptedCodeClosesTheDialogAndGrantsItsResources) {
    struct Case {
        const char* code;
        // The two codes have 5 and 10 letters, the shortest and the longest that are accepted.
        int gems;
    } cases[] = {{"GEMS5", 300}, {"TENLETTERS", 20}};
    CouponEntry c;
    const std::string gem = zavod_resource::code("gem");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        // The cache may have no gem entry before the first grant, where at() would throw; a
        // missing entry counts as 0.
        const int gems =
            zavod_resource::cache_resource.contains(gem) ? zavod_resource::cache_resource.at(gem) : 0;
        EXPECT_EQ(c.Submit(k.code), 2) << "the redemption, then one charge of the rewards";
        EXPECT_FALSE(OpenSettings::Active(kDialog));
        EXPECT_FALSE(Dialog_input::isShow);
        EXPECT_FALSE(Dialog_input::callback_coupon);
        EXPECT_EQ(zavod_resource::cache_resource.at(gem), gems + k.gems);
        c.game.WaitReal(2);  // the reward window fills in
        EXPECT_TRUE(c.game.Press("canvas/ui_new/window/dialog_reward/layout/btn_close"));
        c.game.Press(qmtest::kContent + "/faq/btn_coupon");
    }
    // The redemption is sent and refused, so no charge follows it and the count stays at 1 where a
    // fresh coupon gives 2.
    EXPECT_EQ(c.Submit("GEMS5"), 1) << "a coupon is used once";
    EXPECT_EQ(CouponEntry::Toast(), json::strUI(79));
}

TEST(CouponEntry, ARefusedOrEmptyCouponKeepsTheDialogOpenWithTheCode) {
    CouponEntry c;
    // EMPTY is a known coupon with no items, NOSUCH is unknown, and GEMS5X begins with a valid
    // code, so a match on the beginning alone would wrongly pay out.
    for (const char* code : {"EMPTY", "NOSUCH", "GEMS5X"}) {
        SCOPED_TRACE(code);
        Toast::Hide();
        EXPECT_EQ(c.Submit(code), 1);
        EXPECT_EQ(CouponEntry::Toast(), json::strUI(79));
        EXPECT_TRUE(OpenSettings::Active(kDialog));
        EXPECT_EQ(OpenSettings::Text(kDialog + "/layout/inputbox/t"), code);
        EXPECT_FALSE(OpenSettings::Active(kDialog + "/layout/waiting"));
        EXPECT_FALSE(Dialog_input::isCommiting);
        // Twenty backspaces are more than the fifteen letters the field can hold, so it is empty
        // for the next code whatever it kept.
        c.game.Type(kDialog + "/layout/inputbox", std::string(20, '\b'));
    }
}

TEST(CouponEntry, ASecondSubmitOrACloseDuringTheRedemptionDoesNothing) {
    CouponEntry c;
    const int calls = zavod::CallCount();
    c.game.Type(kDialog + "/layout/inputbox", "GEMS5");
    // The handlers are called directly and no frame runs between them, so the redemption is still
    // open when the second submit and the close arrive.
    Dialog_input::Press_submit();
    EXPECT_TRUE(OpenSettings::Active(kDialog + "/layout/waiting"));
    Dialog_input::Press_submit();
    Dialog_input::Press_close();
    EXPECT_TRUE(OpenSettings::Active(kDialog)) << "close waits for the answer";
    EXPECT_EQ(zavod::CallCount(), calls + 1);
    c.game.WaitReal(2);
    EXPECT_FALSE(OpenSettings::Active(kDialog));
    EXPECT_TRUE(c.game.Press("canvas/ui_new/window/dialog_reward/layout/btn_close"));

    // Closing takes the global waiting overlay down too.
    c.game.Press(qmtest::kContent + "/faq/btn_coupon");
    Waiting::Show();
    Dialog_input::Press_close();
    EXPECT_FALSE(Waiting::isWaiting);
}

}  // namespace
