// The account-deletion window against the stand-ins: the code and its keyboard, the free-name
// search, the provider steps (guest, Google, Apple page) and both ends of a deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ProviderFixture.h"
#include "accounts/Dialog_withdrawal.h"
#include "accounts/zavod_nickname.h"
#include "core/Dialog_notice.h"
#include "core/configs.h"
#include "core/keys.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_transfer.h"
#include "support/DataFolder.h"

using namespace qm;

namespace {

// Scene paths of the window and the notice. The tests find, press and read objects by these, so
// they must follow the scene's hierarchy.
const std::string kW = "canvas/ui_new/dialog/dialog_withdrawal";
const std::string kKeyboard = kW + "/keyboard";
const std::string kNoticeDesc = "canvas/ui_new/dialog_notice/layout/t_desc";
const std::string kNoticeTitle = "canvas/ui_new/dialog_notice/layout/t_title";

// A missing object or text component gives a marker with the path, so a comparison fails with a
// readable message and no null pointer is followed.
std::string TextOf(const std::string& path) {
    engine::GameObject* o = engine::FindPath(path);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "<missing " + path + ">";
}

// The key object that shows `character`.
std::string KeyOf(const std::string& character) {
    // The keys are children named "0" to "14", and their labels are drawn anew at each showing. A
    // path found here is therefore good only until the next Show.
    for (int i = 0; i < 15; ++i)
        if (TextOf(kKeyboard + "/" + std::to_string(i) + "/t") == character)
            return kKeyboard + "/" + std::to_string(i);
    // This records a failure without stopping the test, so a path is still returned, one that
    // belongs to none of the numbered keys.
    ADD_FAILURE() << "no key shows " << character;
    return kKeyboard + "/none";
}

// Adds the deletion steps to the provider start-up: sign in, rename, type the code, press the
// button, wait for an end. The usual order is a sign-in, then Delete, then WaitEnd, then the
// checks.
struct Deletion : qmtest::ProviderStart {
    void SignInGuest(const std::string& nickname) {
        Dialog_login::Show("title").Detach();
        ASSERT_TRUE(game.WaitActive(qmtest::kLoginPanel));
        game.Press(qmtest::kLoginAgree);
        game.Press("canvas/ui_new/dialog_login/layout/btns/btn_guest");
        // Being logged in is not enough: the waiting overlay must be gone as well before the next
        // step can go on.
        Until([] { return zavod::isLogined() && !Waiting::isWaiting; });
        Settle();
        Rename(nickname);
    }
    // The sign-in from the title goes on into the lobby start, whose requests come and go
    // with the overlay: the deletion starts once it is done.
    void Settle() { game.WaitReal(5); }
    // Waits for either end of a deletion: the closing notice or the error notice.
    void WaitEnd(double seconds = 20) {
        // Success is told by the notice's description and failure by its title. The overlay must
        // also be down, so the checks that follow see a finished deletion.
        Until(
            [] {
                return !Waiting::isWaiting && (TextOf(kNoticeDesc) == json::strUI(8010) ||
                                               TextOf(kNoticeTitle) == "WITHDRAWAL ERROR");
            },
            seconds);
    }
    void Rename(const std::string& nickname) {
        Run(zavod_nickname::ChangeNickname(nickname));
        ASSERT_EQ(zavod::nickname(), nickname);
    }
    // Another device's guest takes the name, so this account cannot.
    void TakeName(const std::string& name) {
        // Uses the same backend under a device id built from the name, so taking "bob_legacy" and
        // "bob_legacy_0" makes two separate guests.
        services::LocalPlugin other(backend(), {"device-" + name, 0.0});
        // The name is put only from inside the sign-in answer, since it needs an account. Both
        // callbacks refer to locals of this method, which is why it waits for done before
        // returning.
        bool done = false;
        other.Account().GuestSignIn([&](const services::Answer&) {
            other.Account().NicknamePut(name, true, [&](const services::Answer&) { done = true; });
        });
        Until([&] { return done; });
    }
    // Reads the code drawn by the latest Show, so the window has to be open already.
    void TypeCode() {
        for (const auto& c : Dialog_withdrawal::target_keys) game.Press(KeyOf(c));
    }
    // Opens the window, types the code and presses the withdrawal button.
    void Delete() {
        Dialog_withdrawal::Show();
        TypeCode();
        game.Press(kW + "/layout/btns/btn_withdrawal");
        // The overlay must be up right after the press. WaitEnd relies on this, as it looks for
        // the overlay to be gone again.
        EXPECT_TRUE(Waiting::isWaiting);
    }
    bool StoreHolds(const char* key) { return engine::Storage::Current()->prefs().Has(key); }
    // Lists the names in sending order. A rename that is later undone shows as two entries, first
    // the new name and then the old one.
    std::vector<std::string> PutNames() const {
        std::vector<std::string> out;
        for (auto& s : recorder->sent)
            if (s.call == "NicknamePut") out.push_back(s.args.at(0));
        return out;
    }
    // Call it after WaitEnd, with the nickname the account had before the deletion. It checks that
    // a failure leaves the player where a second try is possible: old name, open window, typed
    // code and local data all kept.
    void ExpectFailureNotice(const std::string& origin) {
        EXPECT_FALSE(Waiting::isWaiting);
        EXPECT_TRUE(game.ExpectText(kNoticeTitle, "WITHDRAWAL ERROR"));
        EXPECT_TRUE(game.ExpectText(kNoticeDesc, "SERVICE ID : " + zavod::openId()));
        EXPECT_EQ(zavod::nickname(), origin) << "the old nickname comes back";
        EXPECT_TRUE(game.ExpectActive(kW)) << "the window stays open";
        EXPECT_TRUE(game.ExpectInactive(kKeyboard));
        EXPECT_EQ(Dialog_withdrawal::input_keys, Dialog_withdrawal::target_keys) << "the typed code is kept";
        EXPECT_TRUE(StoreHolds("info_account")) << "nothing is cleared before the backend took it";
    }
};

TEST(Withdrawal, EachShowingDrawsSixDistinctCharactersAmongFifteenDistinctKeys) {
    Deletion start;
    // Collects the code of each round to show that the draws vary. Fifteen keys allow
    // 15*14*13*12*11*10 = 3603600 ordered codes, so a few repeats in 40 rounds are tolerated but
    // not expected.
    std::set<std::string> codes;
    for (int round = 0; round < 40; ++round) {
        Dialog_withdrawal::Show();
        const auto& code = Dialog_withdrawal::target_keys;
        ASSERT_EQ(code.size(), 6u);
        codes.insert(code[0] + code[1] + code[2] + code[3] + code[4] + code[5]);
        std::set<std::string> keys;
        // A set drops duplicates, so a size of fifteen proves that no two keys show the same
        // label.
        for (int i = 0; i < 15; ++i) keys.insert(TextOf(kKeyboard + "/" + std::to_string(i) + "/t"));
        EXPECT_EQ(keys.size(), 15u) << "all fifteen keys differ";
        EXPECT_EQ(std::set<std::string>(code.begin(), code.end()).size(), 6u);
        // Each position has two texts: the code to copy under pass, and the player's input under
        // btn_pass, which shows "_" while empty.
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_TRUE(keys.contains(code[i])) << "every code character has its key";
            EXPECT_EQ(TextOf(kW + "/layout/pass/" + std::to_string(i)), code[i]);
            EXPECT_EQ(TextOf(kW + "/layout/inputField/btn_pass/" + std::to_string(i)), "_");
        }
        for (const auto& k : keys) EXPECT_EQ(k.size(), 1u);
    }
    EXPECT_GT(codes.size(), 35u) << "the code is drawn anew each time";
    EXPECT_TRUE(start.game.ExpectActive(kKeyboard));
    EXPECT_EQ(TextOf(kW + "/layout/desc_account/t"), json::strUI(8005) + "\n" + json::strUI(8008));
}

TEST(Withdrawal, TypingStopsAtSixDelOnEmptyDoesNothingAndSubmitOnlyHidesTheKeyboard) {
    Deletion start;
    Dialog_withdrawal::Show();
    start.game.Press(kKeyboard + "/del");
    EXPECT_TRUE(Dialog_withdrawal::input_keys.empty());

    // Submitting with nothing typed and submitting a wrong code give different toasts, strings
    // 8006 and 8007, and in both cases the window waits for more typing.
    start.game.Press(kKeyboard + "/submit");
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/toast/layout/btn/t", json::strUI(8006)));

    // Six keys that are not the code, then a seventh.
    std::vector<std::string> wrong;
    // Six of the fifteen keys belong to the code, which leaves nine others, so seven wrong ones
    // can be found.
    for (int i = 0; i < 15 && wrong.size() < 7; ++i) {
        const std::string label = TextOf(kKeyboard + "/" + std::to_string(i) + "/t");
        const auto& code = Dialog_withdrawal::target_keys;
        if (std::find(code.begin(), code.end(), label) == code.end())
            wrong.push_back(kKeyboard + "/" + std::to_string(i));
    }
    for (const auto& key : wrong) start.game.Press(key);
    EXPECT_EQ(Dialog_withdrawal::input_keys.size(), 6u) << "a seventh key is ignored";
    // The last slot must still show the sixth key pressed, so the seventh was dropped and did not
    // replace it.
    EXPECT_EQ(TextOf(kW + "/layout/inputField/btn_pass/5"), TextOf(wrong[5] + "/t"));
    start.game.Press(kKeyboard + "/submit");
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/toast/layout/btn/t", json::strUI(8007)));
    EXPECT_TRUE(start.game.ExpectActive(kKeyboard));

    // Six presses are enough to empty the input because the seventh key was never stored.
    for (int i = 0; i < 6; ++i) start.game.Press(kKeyboard + "/del");
    EXPECT_EQ(TextOf(kW + "/layout/inputField/btn_pass/0"), "_");
    start.TypeCode();
    start.game.Press(kKeyboard + "/submit");
    EXPECT_TRUE(start.game.ExpectInactive(kKeyboard));
    EXPECT_FALSE(Waiting::isWaiting) << "submit starts no deletion";
    start.game.WaitReal(1);
    // The wait gives a wrongly started deletion time to send something; neither the name search
    // nor the withdrawal may have been requested.
    EXPECT_EQ(start.Sent("NicknameExists") + start.Sent("WithDrawal"), 0);

    start.game.Press(kW + "/layout/inputField/btn_pass");
    EXPECT_TRUE(start.game.ExpectActive(kKeyboard));
    EXPECT_EQ(Dialog_withdrawal::input_keys.size(), 6u) << "typing survives the keyboard";
    const auto code = Dialog_withdrawal::target_keys;
    Dialog_withdrawal::Show();
    EXPECT_TRUE(Dialog_withdrawal::input_keys.empty()) << "showing again clears the typing";

    // The window has two close buttons, one at its root and one in the button row. It is shown
    // again for each, since the first press hides it.
    for (const char* close : {"btn_close", "layout/btns/btn_close"}) {
        Dialog_withdrawal::Show();
        start.game.Press(kW + "/" + close);
        EXPECT_TRUE(start.game.ExpectInactive(kW));
    }
}

TEST(Withdrawal, NextCandidateCountsOnAfterTheLegacyName) {
    // In these cases a name with one underscore gets "_0" added. With two underscores the last
    // part is replaced by its number plus one, and a part that is no number counts as zero, so
    // both "a_b_legacy" and "a_b_x7" give "a_b_1".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bob_legacy", "bob_legacy_0"},
        {"bob_legacy_0", "bob_legacy_1"},
        {"bob_legacy_9", "bob_legacy_10"},
        {"a_b_legacy", "a_b_1"},
        {"a_b_1", "a_b_2"},
        {"a_b_x7", "a_b_1"},
    };
    for (const auto& [from, next] : cases) EXPECT_EQ(Dialog_withdrawal::Next_candidate(from), next) << from;
}

// A guest's deletion with some "_legacy" names taken: the name it moves to, then the end.
struct NameCase {
    const char* name;
    const char* nickname;
    std::vector<std::string> taken;
    const char* expected;
};

// Names the case in test output.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class WithdrawalNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(WithdrawalNames, AGuestMovesToTheFirstFreeNameAndGoesStraightToTheBackend) {
    const NameCase& c = GetParam();
    Deletion start;
    // The names are taken before the player signs in, so the search meets them from its first
    // check.
    for (const auto& name : c.taken) start.TakeName(name);
    start.SignInGuest(c.nickname);
    const std::string openId = zavod::openId();
    // Signing in already renames the guest, which sends a put of its own. The counts are taken
    // after that so only the deletion's requests are compared.
    const size_t putsBefore = start.PutNames().size();
    const int checksBefore = start.Sent("NicknameExists");

    start.Delete();
    start.WaitEnd();
    EXPECT_EQ(Dialog_withdrawal::nickname_new, c.expected);
    const std::vector<std::string> puts = start.PutNames();
    // Exactly one put may follow the baseline: a successful deletion neither tries taken names nor
    // restores the old one.
    EXPECT_EQ(std::vector<std::string>(puts.begin() + putsBefore, puts.end()),
              std::vector<std::string>{c.expected});
    // One check per taken name and one for the free name. With "bob_legacy" and "bob_legacy_0"
    // taken, the third check finds "bob_legacy_1".
    EXPECT_EQ(start.Sent("NicknameExists") - checksBefore, static_cast<int>(c.taken.size()) + 1);
    // A guest has no provider to ask, so no web page may open on the way to the backend.
    EXPECT_EQ(start.svc().webView().showCount(), 0);
    EXPECT_EQ(start.Sent("WithDrawal"), 1);
    for (auto& a : start.backend().Accounts()) {
        if (a.openId == openId) {
            EXPECT_EQ(a.state, 2) << "a guest goes at once";
        }
    }

    EXPECT_TRUE(start.game.ExpectText(kNoticeTitle, json::strUI(5036)));
    EXPECT_TRUE(start.game.ExpectText(kNoticeDesc, json::strUI(8010)));
    EXPECT_TRUE(start.game.ExpectInactive(kW));
    EXPECT_FALSE(start.StoreHolds("info_account"));
    EXPECT_FALSE(start.StoreHolds("data_sys"));
    EXPECT_FALSE(engine::Storage::Current()->credentials().Has(keys::ID_TOKEN_GOOGLE));
    start.game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok");
    EXPECT_TRUE(start.game.Runtime().quitRequested()) << "OK quits";
}

// In the last case "a_b" first tries "a_b_legacy"; that is taken, so the search goes on to "a_b_1"
// and not to "a_b_legacy_0".
INSTANTIATE_TEST_SUITE_P(
    Cases, WithdrawalNames,
    ::testing::Values(NameCase{"free", "bob", {}, "bob_legacy"},
                      NameCase{"legacyTaken", "bob", {"bob_legacy"}, "bob_legacy_0"},
                      NameCase{"twoTaken", "bob", {"bob_legacy", "bob_legacy_0"}, "bob_legacy_1"},
                      NameCase{"underscoreName", "a_b", {"a_b_legacy"}, "a_b_1"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// After the deletion nothing of the account is written back, whatever runs before the game
// closes: saves, the log, the upload pass, the pause, focus and quit hooks.
TEST(Withdrawal, NothingOfTheDeletedAccountIsWrittenBackBeforeTheGameCloses) {
    Deletion start;
    start.SignInGuest("erin");
    // Puts a real quest file on disk and an entry in the upload queue. Without them the later
    // checks for their absence would prove nothing.
    userData::data_quest[1] = 1;
    start.Run(userData::Save_quest());
    // The folder name is kept now, while the account is still signed in, because it is needed
    // again after the deletion.
    const std::string folder = "dataSave/" + userData_transfer::AccountFolder();
    ASSERT_TRUE(engine::Storage::Current()->files().Exists(folder + "/gamedata_quest.json"));
    ASSERT_FALSE(userData_transfer::que().empty());
    const std::string openId = zavod::openId();
    const auto cloud = [&] { return qmtest::CloudValues(start.game.DataDir(), openId); };

    start.Delete();
    start.WaitEnd();
    ASSERT_TRUE(start.game.ExpectText(kNoticeDesc, json::strUI(8010)));
    EXPECT_TRUE(qmtest::StoreKeys(engine::Storage::Current()->prefs().path()).empty());
    EXPECT_FALSE(engine::Storage::Current()->files().Exists(folder)) << "the group files are gone";
    EXPECT_TRUE(userData_transfer::que().empty());

    // The cloud values are read after the deletion, so the final comparison shows only what the
    // calls below might have added.
    const auto cloudBefore = cloud();
    userData::Add_log("1");
    userData::Save_system();
    start.Run(userData::Save_quest());
    start.Run(userData::Save_log());
    start.Run(userData::Save_info_account());
    userData_transfer::Upload();
    // Losing focus and pausing are moments when a game commonly saves, so both are sent while the
    // closing notice is still open.
    start.game.Runtime().SendFocus(false);
    start.game.Runtime().SendPause(true);
    start.game.WaitReal(130);  // the trusted clock's upload pass comes round
    start.game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_ok");
    ASSERT_TRUE(start.game.Runtime().quitRequested());
    // Lets the quit run to its end, so the checks below also cover what is written while closing.
    start.game.Runtime().FinishQuit();

    EXPECT_TRUE(qmtest::StoreKeys(engine::Storage::Current()->prefs().path()).empty())
        << "no device record or log comes back";
    EXPECT_FALSE(engine::Storage::Current()->credentials().Has(keys::ID_TOKEN_GOOGLE));
    EXPECT_FALSE(engine::Storage::Current()->files().Exists(folder));
    EXPECT_EQ(cloud(), cloudBefore) << "nothing is uploaded";
}

TEST(Withdrawal, TheFreeNameSearchGivesUpAfterTwentyFailedChecksWithoutARename) {
    Deletion start;
    start.SignInGuest("bob");
    const size_t putsBefore = start.PutNames().size();
    const int checksBefore = start.Sent("NicknameExists");
    // Queues 25 failures, more than the twenty checks the search may make, so no check can succeed
    // before it gives up. A failed check uses up a try just as a taken name does.
    start.backend().FaultNext("Account.NicknameExists", "backend down", 25);
    start.Delete();
    // Allows more than the default 20 seconds, as the search goes through all its tries first.
    start.WaitEnd(30);
    EXPECT_EQ(start.Sent("NicknameExists") - checksBefore, Dialog_withdrawal::kMaxTakenCandidates);
    EXPECT_EQ(start.PutNames().size(), putsBefore) << "no rename, so nothing to restore";
    EXPECT_EQ(start.Sent("WithDrawal"), 0);
    start.ExpectFailureNotice("bob");
}

struct FailureCase {
    const char* name;
    bool google;  // a Google session whose deletion the service refuses; else the backend refuses
};

// Names the case in test output.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WithdrawalFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WithdrawalFailures, RestoreTheNicknameAndShowTheServiceId) {
    const FailureCase& c = GetParam();
    Deletion start;
    // The refusal is armed only after sign-in and rename, so it hits the deletion itself. The two
    // branches fail at different steps: Google before the backend is asked, the guest at the
    // backend.
    if (c.google) {
        start.SignInGoogle(qmtest::kPlayerOne);
        start.Settle();
        start.Rename("carol");
        start.svc().auth().FailNext("DeleteUser", {"internal-error", "service unavailable", {}});
    } else {
        start.SignInGuest("carol");
        start.backend().RefuseNext("Account.WithDrawal", "30000");
    }
    start.Delete();
    start.WaitEnd();
    // With Google the authentication user is deleted first, so its refusal means the backend gets
    // no request. The guest's single request is sent and refused.
    EXPECT_EQ(start.Sent("WithDrawal"), c.google ? 0 : 1);
    // The last name sent is the original, so the move to the "_legacy" name was undone by another
    // put.
    EXPECT_EQ(start.PutNames().back(), "carol");
    start.ExpectFailureNotice("carol");
}

INSTANTIATE_TEST_SUITE_P(Cases, WithdrawalFailures,
                         ::testing::Values(FailureCase{"googleRefuses", true},
                                           FailureCase{"backendRefuses", false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Withdrawal, AGoogleDeletionRemovesTheAuthenticationUserThenTheAccount) {
    Deletion start;
    start.SignInGoogle(qmtest::kPlayerOne);
    start.Settle();
    auto& id = start.identity();
    // The key is read before the deletion, while the user can still be looked up; afterwards it
    // serves to show that the user is gone.
    const std::string key = id.UserOf(*id.FindTestAccount("google", qmtest::kPlayerOne), false)->accountKey;
    start.Delete();
    start.WaitEnd();
    EXPECT_FALSE(id.UserExists(key));
    EXPECT_EQ(start.Sent("WithDrawal"), 1);
    EXPECT_TRUE(start.game.ExpectText(kNoticeDesc, json::strUI(8010)));
    EXPECT_FALSE(engine::Storage::Current()->credentials().Has(keys::ID_TOKEN_GOOGLE));
}

// What the Apple deletion page answers, and whether the deletion goes on to the backend.
struct PageCase {
    const char* name;
    const char* answer;  // null: the player closes the page
    bool deleted;
};

// Names the case in test output.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class WithdrawalApplePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(WithdrawalApplePage, OnlyDeleteAndSuccessGoOnToTheBackend) {
    const PageCase& c = GetParam();
    Deletion start;
    // The answer for the sign-in is queued before the button is pressed, so the picker has it
    // ready when the provider asks.
    start.picker().Push(services::PickOutcome::Complete(qmtest::kApplePlayer));
    start.PressProvider(qmtest::kLoginApple);
    start.Until([] { return zavod::isLogined() && !Waiting::isWaiting; });
    start.Settle();
    start.Rename("dave");
    qmtest::HoldingPicker holding;
    start.identity().SetInteractivePicker(&holding);

    start.Delete();
    // The page opens some time after the press, following the name search, so the test waits for
    // it before answering.
    start.Until([&] { return start.svc().webView().isShown(); });
    EXPECT_EQ(start.svc().webView().lastRequest()->url,
              configs::URL_FIREBASE_SERVER + "/apple_login/apple_delete.html");
    // Remembered so that the retry at the end can be recognized as one further showing of the
    // page.
    const int shown = start.svc().webView().showCount();
    // Plays the page's two ways to end: a link with the custom scheme carrying the result, or the
    // player closing it without one.
    if (c.answer)
        start.svc().webView().Inject(services::WebViewEvent::Scheme, c.answer, "");
    else
        start.svc().webView().PlayerClose();
    start.WaitEnd();
    EXPECT_FALSE(start.svc().webView().isShown());
    EXPECT_EQ(start.Sent("WithDrawal"), c.deleted ? 1 : 0);
    if (c.deleted) {
        EXPECT_TRUE(start.game.ExpectText(kNoticeDesc, json::strUI(8010)));
        EXPECT_FALSE(start.StoreHolds("info_account"));
        return;
    }
    // By now the account had moved to its "_legacy" name, so this also checks that "dave" was
    // restored after an unsuccessful page.
    start.ExpectFailureNotice("dave");
    // Another attempt in the same run opens the deletion page again.
    start.game.Press(kW + "/layout/btns/btn_withdrawal");
    // No code is typed for the second attempt: the failed one left the input in place, so pressing
    // the button is enough.
    start.Until([&] { return start.svc().webView().isShown(); });
    EXPECT_EQ(start.svc().webView().showCount(), shown + 1);
}

// Action and status must both match. "otherAction" differs from the accepted link only in the
// capital D of "Delete", which shows that the comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithdrawalApplePage,
    ::testing::Values(PageCase{"success", "quillmarch://auth?action=delete&status=success", true},
                      PageCase{"otherStatus", "quillmarch://auth?action=delete&status=fail&error=gone",
                               false},
                      PageCase{"otherAction", "quillmarch://auth?action=Delete&status=success", false},
                      PageCase{"closed", nullptr, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
