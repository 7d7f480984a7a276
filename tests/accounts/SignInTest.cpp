// The sign-in dialog end to end against the stand-ins: the first start's panel and consent,
// the guest sign-in and its completion, the automatic sign-in of a second start, the error
// notices, and the move of a guest to a Google account in its outcomes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "accounts/Dialog_login.h"
#include "accounts/firebase.h"
#include "accounts/firebase_apple_signin.h"
#include "accounts/firebase_google_signin.h"
#include "accounts/zavod_duplicateChecker.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "backend/zavod_resource.h"
#include "core/Dialog_notice.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/device/UrlOpener.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "playerdata/userData.h"
#include "playerdata/userData_default.h"
#include "playerdata/userData_playerStats.h"
#include "playerdata/userData_sys.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "services/LocalBackend.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"
#include "services/Services.h"
#include "sheets/json.h"
#include "support/BackendFixture.h"
#include "support/DataFolder.h"
#include "support/GameSheets.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

namespace fs = std::filesystem;

// Scene paths of the panel, its guest button and its consent tick, which shows its state through
// the children icon/on and icon/off.
constexpr const char* kPanel = "canvas/ui_new/dialog_login";
constexpr const char* kGuest = "canvas/ui_new/dialog_login/layout/btns/btn_guest";
constexpr const char* kAgree = "canvas/ui_new/dialog_login/layout/agree_privacy/btn_agree";

// One start of the game on a device: the headless game, then what the start-up sequence does
// before the sign-in (trusted clock, device settings, sheets, backend client, sign-in record),
// with every backend request recorded.
struct Start {
    // Declared before the recorder, so it is destroyed after it: the recorder is built on the
    // plugin of this game's services.
    qmtest::TestGame game;
    std::unique_ptr<qmtest::RecordingPlugin> recorder;

    // The order counts. The clock component needs the system object of the running game, and the
    // recorder takes the client's plugin place after zavod::Pre() has been started, so anything
    // Pre sends before that is not in the recorded list. Pre itself is not waited for. The sign-in
    // record is read here, which is why a test that wants another LOGIN_TYPE sets it after
    // building a Start.
    explicit Start(qmtest::Fixture fixture = qmtest::Fixture::NewDevice()) : game(std::move(fixture)) {
        qm::time::url = "";
        states::time = &v::trSystem()->AddComponent<qm::time>();
        userData_sys::Load();
        EXPECT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
        zavod::Pre().Detach();
        recorder = std::make_unique<qmtest::RecordingPlugin>(svc().plugin());
        zavod::plugin = recorder.get();
        userData::Load_info_account();
        // A new player's statistics and decks, which the lobby's redraws after a sign-in
        // from the settings read.
        userData::data_player_stats = userData_playerStats::Get_default();
        userData::data_decks["unit"] = userData_default::get_new_decks_unit();
    }

    // Looked up anew on each call and dereferenced at once, so it needs services that are current,
    // as they are while the game runs.
    services::Services& svc() { return *services::Services::Current(); }
    services::LocalBackend& backend() { return svc().backend(); }

    // Runs the game until the condition holds. A timeout is noted as a failure and returned as
    // false, but it does not end the test, so the checks after it still run.
    bool Until(const std::function<bool()>& condition, double seconds = 20) {
        bool held = game.Runtime().RunUntil(condition, seconds);
        EXPECT_TRUE(held) << "the condition did not hold within " << seconds << " s";
        return held;
    }
    // Takes the task over and runs the game until it is done, since nothing moves on without
    // frames. The branch is settled at compile time because a Task<void> has no value to return.
    template <class T>
    T Run(engine::Task<T> task) {
        Until([&] { return task.IsDone(); });
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
    // Counts from the start of the recording, so a test that wants the requests of one step has to
    // remember the number before it.
    int Sent(const std::string& call) const {
        int n = 0;
        for (auto& s : recorder->sent) n += s.call == call;
        return n;
    }
    // The identity user of a Google test account and a fresh ID token of it, as a Google
    // sign-in that has just succeeded hands them over.
    std::pair<std::string, std::string> Google(const std::string& email) {
        auto& id = svc().identity();
        // Added on the first call for an address, so a second call finds the same account and
        // gives the same uid with a token of its own.
        if (!id.FindTestAccount("google", email))
            id.AddTestAccount({"google", "sub-" + email, email, "Player"});
        auto user = id.UserOf(*id.FindTestAccount("google", email), true);
        return {user->uid, id.IssueIdToken(*user)};
    }
    // A guest of this device with its gems and a nickname of its own.
    void GuestWith(int gems, const std::string& nickname) {
        // The sign-in comes first because the gems and the name are written for the session's
        // account. Both go through the game's client, so the session and the backend agree on
        // them.
        Dialog_login::Show("title").Detach();
        SignInGuestFromPanel();
        Run(zavod_resource::IncreaseResource("gem", gems));
        Run(zavod_nickname::ChangeNickname(nickname));
        // An ASSERT in a helper leaves the helper and not the test, which goes on with the failure
        // noted.
        ASSERT_EQ(zavod::nickname(), nickname);
    }
    // Returns a copy of the account as it is now, so a later change needs a new call. An unknown
    // open id is a test failure and gives an empty record.
    services::LocalBackend::AccountInfo Account(const std::string& openId) {
        for (auto& a : backend().Accounts())
            if (a.openId == openId) return a;
        ADD_FAILURE() << "no account " << openId;
        return {};
    }
    // Ticks the consent and presses the guest button, then waits for the whole sign-in.
    void SignInGuestFromPanel() {
        EXPECT_TRUE(game.WaitActive(kPanel));
        // The tick outlives the panel, so it is pressed just when it is off; another press would
        // take the consent back.
        if (!Dialog_login::isCheckedPrivacy) game.Press(kAgree);
        game.Press(kGuest);
        // Being logged in is not enough: the session exists before the completion has named the
        // account and written the record, and the overlay stays up until that is over.
        Until([] { return zavod::isLogined() && !Waiting::isWaiting; });
    }
};

// Drops the first 11 characters of the newest entry, so an entry has to be at least that long or
// substr throws. What is left is "1" after a guest sign-in and "2" after a Google one.
std::string LastLogEntry() {
    return userData::data_log.empty() ? "" : userData::data_log.back().substr(11);
}

TEST(SignIn, AFreshDeviceShowsThePanelAndAsksForConsentBeforeAnyRequest) {
    Start start;
    Dialog_login::Show("title").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));
    EXPECT_TRUE(start.game.ExpectActive(kGuest));
    EXPECT_TRUE(start.game.ExpectText(std::string(kGuest) + "/t", json::strUI(194)));
    EXPECT_TRUE(start.game.ExpectText(std::string(kPanel) + "/layout/btn_close/t", json::strUI(4)));
    EXPECT_TRUE(start.game.ExpectInactive(std::string(kPanel) + "/btn_close"))
        << "the second close is the settings'";
    EXPECT_TRUE(start.game.ExpectActive(std::string(kAgree) + "/icon/off"));

    start.game.Press(kGuest);
    // A request sent by mistake might go out a few frames later, so the empty list is checked
    // after a second of running.
    start.game.WaitReal(1);
    EXPECT_TRUE(start.recorder->sent.empty()) << "no request without the consent";
    EXPECT_TRUE(start.game.ExpectActive("canvas/ui_new/toast"));
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/toast/layout/btn/t", json::strUI(4520)));
    EXPECT_FALSE(zavod::isLogined());

    start.SignInGuestFromPanel();
    EXPECT_EQ(start.Sent("GuestSignIn"), 1);
    auto accounts = start.backend().Accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].kind, "guest");
    EXPECT_EQ(accounts[0].nickname, accounts[0].openId) << "a new guest is named after its open id";
    EXPECT_EQ(zavod::nickname(), accounts[0].openId);
    EXPECT_EQ(userData::info_account["LOGIN_TYPE"], "guest");
    EXPECT_EQ(userData::info_account["zavod_openId"], accounts[0].openId);
    EXPECT_EQ(userData::account_type(), "guest");
    // Each id is stored with a comma in front of it, so one id reads ",a" and two read ",a,b".
    EXPECT_EQ(userData::data_sys["history_openid"], "," + accounts[0].openId);
    EXPECT_EQ(LastLogEntry(), "1");
    EXPECT_EQ(v::trSystem()->GetComponents<zavod_duplicateChecker>().size(), 1u);
    EXPECT_TRUE(start.game.ExpectInactive(kPanel));
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST(SignIn, ASecondStartSignsInAutomaticallyWithOneGuestRequestAndNoPanel) {
    // The first start runs in a process of its own, so the second begins with fresh state.
    qmtest::TempDir kept;
    // The game keeps its session and player data in statics. What the child changes there stays in
    // the child, and the parent gets nothing from it but the copied files and the exit status.
    pid_t child = fork();
    if (child == 0) {
        int rc = 1;
        {
            Start first;
            Dialog_login::Show("title").Detach();
            first.SignInGuestFromPanel();
            // Gives file writes that are still pending after the sign-in time to finish before the
            // folder is copied.
            first.game.WaitReal(1);
            // Copied while the first game is still alive, as its data folder is asked for through
            // it.
            qmtest::CopyFolderFiles(first.game.DataDir(), kept.path());
            // A failed check in the child is not seen by the parent's test run, so it travels as
            // exit code 1.
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        }
        // Placed after the inner block so that the first game is taken down properly. _exit skips
        // the destructors of what is still in scope, so the child does not destroy its copy of
        // kept, whose folder the parent reads next, and does not run the remaining tests a second
        // time.
        _exit(rc);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first start failed";

    qmtest::Fixture fixture;
    fixture.files = qmtest::FolderFiles(kept.path());
    Start second(fixture);
    ASSERT_EQ(second.backend().Accounts().size(), 1u);
    const std::string openId = second.backend().Accounts()[0].openId;
    EXPECT_EQ(userData::info_account["LOGIN_TYPE"], "guest");

    bool panelSeen = false;
    Dialog_login::Show("title").Detach();
    // The panel is looked for whenever the condition is evaluated, because one that opened and
    // closed again during the wait would be missed by a single look at the end.
    second.Until([&] {
        panelSeen = panelSeen || engine::FindActive(kPanel);
        return zavod::isLogined() && !Waiting::isWaiting;
    });
    EXPECT_FALSE(panelSeen);
    EXPECT_EQ(second.Sent("GuestSignIn"), 1);
    EXPECT_EQ(second.Sent("NicknamePut"), 0) << "the guest has its name already";
    EXPECT_EQ(zavod::openId(), openId);
    EXPECT_EQ(second.backend().Accounts().size(), 1u);
    EXPECT_EQ(userData::data_sys["history_openid"], "," + openId) << "the history holds each open id once";
}

TEST(SignIn, ARememberedSignInThatFailsShowsThePanel) {
    Start start;
    // Stands in for a record left by an earlier start: with a login type present, Show tries that
    // sign-in by itself before it falls back to the panel.
    userData::info_account["LOGIN_TYPE"] = "guest";
    // Set up before Show, which starts the request on its own. The backend knows requests by
    // service and name, "Account.GuestSignIn", while the recorder lists the same one as
    // "GuestSignIn".
    start.backend().RefuseNext("Account.GuestSignIn", "30000");
    Dialog_login::Show("title").Detach();
    EXPECT_TRUE(start.game.WaitActive(kPanel));
    EXPECT_TRUE(start.game.ExpectActive("canvas/ui_new/dialog_notice"));
    EXPECT_FALSE(Waiting::isWaiting);
    EXPECT_FALSE(zavod::isLogined());
}

TEST(SignIn, EachErrorCodeShowsItsNoticeAndTakesTheOverlayDown) {
    using engine::render::TextAnchor;
    // Has to come before the table below, whose texts are read from the sheets that Start loads.
    Start start;
    Dialog_login::Show("title").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));
    start.game.Press(kAgree);
    const std::string notice = "canvas/ui_new/dialog_notice/layout/";
    // The code is what the backend answers; the rest is the notice expected for it, with ok and
    // cancel telling which buttons are on show.
    struct Case {
        std::string code, title, desc;
        TextAnchor align;
        bool ok, cancel;
    };
    // 30007 offers both buttons, 70002 neither, and the others OK alone. 12345 has no text of its
    // own, so it falls back to the general sentence with the code at its end.
    const std::vector<Case> cases = {
        {"30007", "N307", json::strUI(5047), TextAnchor::MiddleCenter, true, true},
        {"30004", json::strUI(4013), json::strUI(5049), TextAnchor::MiddleLeft, true, false},
        {"10008", json::strUI(4302), json::strUI(4303), TextAnchor::MiddleLeft, true, false},
        {"30000", json::strUI(4304), json::strUI(4305), TextAnchor::MiddleLeft, true, false},
        {"30001", json::strUI(4306), json::strUI(4307), TextAnchor::MiddleLeft, true, false},
        {"12345", json::strUI(4013), "Sign-in failed. Error code: 12345", TextAnchor::MiddleLeft, true,
         false},
        // Last: a blocked account stays marked for the run.
        {"70002", json::strUI(4013),
         json::strUI(397) + "\n" + json::strUI(4515) + " : " + tool::Set_yellow("-"),
         TextAnchor::MiddleCenter, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        start.backend().RefuseNext("Account.GuestSignIn", c.code);
        // The withdrawn-account notice keeps the alignment the notice had before.
        engine::FindPath(notice + "t_desc")->GetComponent<engine::ui::Text>()->SetAlignment(c.align);
        start.game.Press(kGuest);
        // The overlay goes up within the press itself. The wait that follows relies on this: with
        // the overlay still down it would end at once, before the answer came.
        EXPECT_TRUE(Waiting::isWaiting);
        start.Until([] { return !Waiting::isWaiting; });
        EXPECT_TRUE(start.game.ExpectActive("canvas/ui_new/dialog_notice"));
        EXPECT_TRUE(start.game.ExpectText(notice + "t_title", c.title));
        EXPECT_EQ(engine::FindPath(notice + "t_desc")->GetComponent<engine::ui::Text>()->text(), c.desc);
        EXPECT_EQ(engine::FindPath(notice + "t_desc")->GetComponent<engine::ui::Text>()->alignment(),
                  c.align);
        EXPECT_EQ(engine::FindPath(notice + "btns/btn_ok")->activeSelf(), c.ok);
        EXPECT_EQ(engine::FindPath(notice + "btns/btn_cancel")->activeSelf(), c.cancel);
        // The mark is not taken back by a later answer, so with 70002 anywhere but at the end the
        // cases after it would fail here.
        EXPECT_EQ(zavod::isBan, c.code == "70002");
        EXPECT_TRUE(start.game.ExpectActive(kPanel)) << "the panel stays for another try";
        EXPECT_FALSE(zavod::isLogined());
        // Without this the next round could find the old notice still active and take it for its
        // own.
        Dialog_notice::Hide();
    }
    // Seven cases, seven requests: a refused sign-in is not retried behind the player's back.
    EXPECT_EQ(start.Sent("GuestSignIn"), static_cast<int>(cases.size()));
}

TEST(SignIn, ASocialSignInFromTheTitleNamesANewAccountAndIsKnownAgain) {
    Start start;
    Dialog_login::Show("title").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));
    auto [uid, token] = start.Google("player.one@example.test");

    // The test calls the step that follows a provider's answer directly, so no account picker is
    // involved and the uid and token can be chosen freely.
    start.Run(Dialog_login::Process_zavod_login("google", uid, ""));
    EXPECT_FALSE(zavod::isLogined()) << "a uid alone signs in nobody";
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/dialog_notice/layout/t_desc",
                                      "Sign-in failed. Error code: 40101"));
    EXPECT_FALSE(Waiting::isWaiting);
    Dialog_notice::Hide();

    engine::GameObject& host = *v::trSystem();
    // Both providers are put on the system object by hand, so that their removal after the sign-in
    // can be seen.
    host.AddComponent<firebase_google_signin>();
    host.AddComponent<firebase_apple_signin>();
    start.Run(Dialog_login::Process_zavod_login("google", uid, token));
    ASSERT_EQ(zavod::loginType_current, "google");
    const std::string openId = zavod::openId();
    EXPECT_EQ(start.Account(openId).nickname, openId);
    // The removal of the components is checked a frame later, when it has taken effect.
    start.game.WaitFrames(1);
    EXPECT_EQ(host.GetComponent<firebase_google_signin>(), nullptr) << "a social session needs no provider";
    EXPECT_EQ(host.GetComponent<firebase_apple_signin>(), nullptr);
    EXPECT_EQ(userData::info_account["LOGIN_TYPE"], "google");
    EXPECT_EQ(userData::account_type(), "google");
    EXPECT_EQ(userData::data_sys["history_openid"], "," + openId);
    EXPECT_EQ(LastLogEntry(), "2");
    EXPECT_TRUE(start.game.ExpectInactive(kPanel));
    EXPECT_FALSE(Waiting::isWaiting);

    // A second sign-in with the same uid but a newly issued token: the account is found by its
    // uid, so the open id stays the same and no second account appears in the history.
    start.Run(
        Dialog_login::Process_zavod_login("google", uid, start.Google("player.one@example.test").second));
    EXPECT_EQ(zavod::openId(), openId);
    EXPECT_EQ(userData::data_sys["history_openid"], "," + openId) << "a known open id is not added again";
    EXPECT_EQ(host.GetComponents<zavod_duplicateChecker>().size(), 1u) << "one watcher per run";
}

TEST(SignIn, ASuccessAnswerWithoutANicknameEndsWithANoticeAndThePanel) {
    Start start;
    Dialog_login::Show("title").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));
    // The backend links the account as usual and the name is lost on the way back, so the client
    // sees a success it cannot complete. It then has to end without a session instead of with a
    // half-filled one.
    start.recorder->rewrite = [](const std::string& call, services::Answer& a) {
        if (call == "CustomLink") a.values.erase("nickname");
    };
    auto [uid, token] = start.Google("player.one@example.test");
    start.Run(Dialog_login::Process_zavod_login("google", uid, token));
    EXPECT_FALSE(zavod::isLogined());
    EXPECT_FALSE(Waiting::isWaiting);
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/dialog_notice/layout/t_desc",
                                      "Sign-in failed. Error code: NO_NICKNAME"));
    EXPECT_TRUE(start.game.ExpectActive(kPanel));
}

TEST(SignIn, AGuestMovingToANewAccountKeepsItsGemsNicknameAndSaveData) {
    Start start;
    start.GuestWith(1200, "alice");
    // Remembered now, because after the move the session names the new account and the guest can
    // be reached just by its id.
    const std::string guestId = zavod::openId();
    auto [uid, token] = start.Google("player.one@example.test");

    // The move starts with the guest still signed in and the panel opened from the settings.
    Dialog_login::Show("setting").Detach();
    start.Run(Dialog_login::Process_zavod_login("google", uid, token));
    ASSERT_EQ(zavod::loginType_current, "google");
    const std::string newId = zavod::openId();
    EXPECT_NE(newId, guestId);
    EXPECT_EQ(start.Account(newId).nickname, "alice");
    EXPECT_EQ(zavod::nickname(), "alice");
    // The client's "gem" is "GE" at the backend, so this reads the 1200 that GuestWith added, now
    // under the new open id.
    EXPECT_EQ(start.backend().Balance(newId, "GE"), 1200);
    // State 2 is what a withdrawn account shows here; an untouched guest has state 0.
    EXPECT_EQ(start.Account(guestId).state, 2) << "the guest is withdrawn for good";
    // A queue that is not empty means the groups are lined up for upload; the test does not wait
    // until they have arrived.
    EXPECT_FALSE(userData_transfer::que().empty()) << "every save group goes to the new account";
    EXPECT_EQ(userData::info_account["LOGIN_TYPE"], "google");
    EXPECT_EQ(userData::info_account["zavod_openId"], newId);
    // The guest's id stays in the history and the new one is added behind it.
    EXPECT_EQ(userData::data_sys["history_openid"], "," + guestId + "," + newId);
    EXPECT_EQ(LastLogEntry(), "2");
    EXPECT_TRUE(start.game.ExpectInactive(kPanel));
    EXPECT_FALSE(Waiting::isWaiting);
    // No uid, ID token or session token reached a log line on the way.
    for (const std::string& secret : {uid, token, zavod::accessToken()}) {
        // Both the engine's log and the game's own messages are searched. The match is by
        // substring, so a secret buried in a longer line fails the test too.
        for (auto& line : engine::LogLines())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        for (auto& line : tool::messages()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST(SignIn, AGuestWithoutANameOfItsOwnMovesWithoutARenameAndTheNewAccountTakesItsOpenId) {
    Start start;
    Dialog_login::Show("title").Detach();
    start.SignInGuestFromPanel();
    auto [uid, token] = start.Google("player.one@example.test");
    Dialog_login::Show("setting").Detach();
    // Marks where the move begins in the recorded list, which also holds the requests of the guest
    // sign-in.
    const size_t moveStart = start.recorder->sent.size();
    start.Run(Dialog_login::Process_zavod_login("google", uid, token));

    std::vector<std::string> calls;
    for (size_t i = moveStart; i < start.recorder->sent.size(); ++i)
        calls.push_back(start.recorder->sent[i].call);
    // Guards what follows: begin() + 3 has to exist, and a rename has to come after it.
    ASSERT_GE(calls.size(), 4u);
    // The balances are read before the withdrawal, while the guest's session can still ask for
    // them, and the link comes last. The failure tests below depend on this order.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"CurrencyAll", "WithDrawal", "CustomLink"}))
        << "no rename before the withdrawal";
    // The guest's balances go over (a put) before the completion names the new account.
    auto rename = std::find(calls.begin(), calls.end(), "NicknamePut");
    ASSERT_NE(rename, calls.end()) << "the completion names the new account";
    // The span between the link and the rename may be empty or hold several puts, but no other
    // request.
    for (auto it = calls.begin() + 3; it != rename; ++it) EXPECT_EQ(*it, "Put");
    ASSERT_EQ(zavod::loginType_current, "google");
    EXPECT_EQ(start.Account(zavod::openId()).nickname, zavod::openId());
}

TEST(SignIn, AGuestMovingToAnExistingAccountTakesThatAccountsDataWhole) {
    Start start;
    auto [uid, token] = start.Google("player.one@example.test");
    // The Google account already plays on another device: 500 gems, "bob", two tutorials.
    userData::completed_tutorial_topics = {7, 9};
    // The saved text is made by filling the game's own list, turning it into a save value and
    // emptying the list again. Topics 7 and 9 can then come back later from the account alone.
    const std::string cloudTutorials = zavod_data::getSaveValue("tutorial_complete");
    userData::completed_tutorial_topics.clear();
    std::string existingId;
    {
        // A second client on the same backend under another device name, so that the account gets
        // its data without touching the game's session.
        services::LocalPlugin other(start.backend(), {"device-b", 0.0});
        int steps = 0;
        // The three writes are started inside the link's answer because they need the signed-in
        // account. Each of them adds one to steps when it is answered.
        other.Account().CustomLink(uid, token, "custom", [&](const services::Answer& a) {
            existingId = a.values.value("openID", "");
            other.CurrencyManager().Put({{"GE", 500}}, [&](const services::Answer&) { ++steps; });
            other.Account().NicknamePut("bob", true, [&](const services::Answer&) { ++steps; });
            other.Storage().Save("tutorial_complete", cloudTutorials, true,
                                 [&](const services::Answer&) { ++steps; });
        });
        // The callbacks hold references to steps and to the client, so the block must not end
        // before the last of the three has answered.
        start.Until([&] { return steps == 3; });
    }
    start.GuestWith(1200, "alice");
    const std::string guestId = zavod::openId();
    // A guest group still waiting for upload.
    userData::completed_tutorial_topics = {1};
    // Saving leaves the group in a file of the guest, which is what the move has to throw away.
    start.Run(userData::Save_tutorial());
    const std::string guestFile = userData_transfer::GetPath_saveFile("tutorial_complete");
    auto& files = engine::Storage::Current()->files();
    // Makes the later check worth something: a file that was never there would also be missing
    // after the move.
    ASSERT_TRUE(files.Exists(guestFile));

    Dialog_login::Show("setting").Detach();
    start.Run(
        Dialog_login::Process_zavod_login("google", uid, start.Google("player.one@example.test").second));
    ASSERT_EQ(zavod::openId(), existingId);
    // The existing account wins on name, gems and tutorials alike: "bob", 500 and {7, 9} instead
    // of "alice", 1200 and {1}.
    EXPECT_EQ(zavod::nickname(), "bob");
    EXPECT_EQ(start.Account(existingId).nickname, "bob");
    EXPECT_EQ(start.backend().Balance(existingId, "GE"), 500) << "the guest's gems are not carried over";
    // The balances are loaded into the cache on their own time and may arrive after the sign-in
    // task is done.
    start.Until([] { return zavod_resource::cache_resource.contains("GE"); });
    EXPECT_EQ(zavod_resource::cache_resource["GE"], 500);
    EXPECT_EQ(userData::completed_tutorial_topics, (std::vector<int>{7, 9}));
    EXPECT_FALSE(files.Exists(guestFile)) << "the guest's pending group is discarded";
    EXPECT_EQ(start.Account(guestId).state, 2);
    EXPECT_EQ(LastLogEntry(), "2");
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST(SignIn, AFailedMoveGoesOnAsANewGuestWithTheOldGemsAndNickname) {
    Start start;
    start.GuestWith(1200, "alice");
    const std::string guestId = zavod::openId();
    auto [uid, token] = start.Google("player.one@example.test");
    Dialog_login::Show("setting").Detach();
    // Refuses the link, which is sent after the withdrawal. At that point the old guest is gone
    // already and cannot be returned to, so the flow signs in a new one.
    start.backend().RefuseNext("Account.CustomLink", "30000");
    start.Run(Dialog_login::Process_zavod_login("google", uid, token));

    EXPECT_EQ(zavod::loginType_current, "guest");
    const std::string newGuestId = zavod::openId();
    EXPECT_NE(newGuestId, guestId) << "the session is the new guest's";
    EXPECT_EQ(userData::info_account["zavod_openId"], newGuestId);
    // The name and the 1200 gems were taken from the old guest before its withdrawal and are given
    // to the new one.
    EXPECT_EQ(start.Account(newGuestId).nickname, "alice");
    EXPECT_EQ(start.backend().Balance(newGuestId, "GE"), 1200);
    EXPECT_EQ(start.Account(guestId).state, 2);
    // The gems held for the move are used up, so a later sign-in has nothing left to credit a
    // second time.
    EXPECT_TRUE(Dialog_login::resources_legacy.empty());
    // The notice is the one for code 30000, the reason the link gave, although the player now has
    // a working guest session.
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/dialog_notice/layout/t_title", json::strUI(4304)));
    EXPECT_TRUE(start.game.ExpectActive(kPanel)) << "the panel stays open";
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST(SignIn, AMoveStopsBeforeTouchingTheGuestWhenItsBalancesCannotBeLoaded) {
    Start start;
    start.GuestWith(1200, "alice");
    const std::string guestId = zavod::openId();
    auto [uid, token] = start.Google("player.one@example.test");
    Dialog_login::Show("setting").Detach();
    // Refuses the first request of a move, the last moment at which the guest is still whole.
    start.backend().RefuseNext("Currency.All", "50001");
    const size_t sentBefore = start.recorder->sent.size();
    start.Run(Dialog_login::Process_zavod_login("google", uid, token));

    // The one request added is the refused load itself: no withdrawal and no link follow.
    EXPECT_EQ(start.recorder->sent.size(), sentBefore + 1) << "nothing after the failed load";
    EXPECT_EQ(zavod::openId(), guestId);
    // State 0, the old name and the full balance together show that the guest can play on as
    // before.
    EXPECT_EQ(start.Account(guestId).state, 0);
    EXPECT_EQ(start.Account(guestId).nickname, "alice");
    EXPECT_EQ(start.backend().Balance(guestId, "GE"), 1200);
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/dialog_notice/layout/t_desc",
                                      "Sign-in failed. Error code: NO_BALANCES"));
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST(SignIn, PanelControlsFromTheTitleAndFromTheSettings) {
    Start start;
    const std::string layout = std::string(kPanel) + "/layout/";
    Dialog_login::Show("title").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));

    // Unticked: the provider buttons start nothing either; the privacy page needs no tick.
    for (const char* provider : {"btn_google", "btn_apple"}) {
        start.game.Press(layout + "btns/" + provider);
        EXPECT_FALSE(Waiting::isWaiting) << provider;
    }
    start.game.Press(layout + "btn_privacy");
    EXPECT_EQ(engine::UrlOpener::Opened().back(), configs::URL_PRIVACY);

    // The title's close control asks whether to quit; OK quits.
    start.game.Press(layout + "btn_close");
    // The first press on the title's close control opens the question and does not quit yet;
    // Cancel leaves the game running.
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/dialog_notice/layout/t_title", json::strUI(4)));
    EXPECT_TRUE(start.game.ExpectText("canvas/ui_new/dialog_notice/layout/t_desc", json::strUI(5)));
    start.game.Press("canvas/ui_new/dialog_notice/layout/btns/btn_cancel");
    EXPECT_FALSE(start.game.Runtime().quitRequested());

    // Ticked here already, so SignInGuestFromPanel finds the consent given and does not press the
    // tick again.
    start.game.Press(kAgree);
    start.SignInGuestFromPanel();
    // The number to compare with at the end, when a further press must not add to it.
    const int guestRequests = start.Sent("GuestSignIn");

    // From the settings: no guest button, "Close", both close controls hide the panel, and
    // the tick is as it was left.
    for (const std::string& close : {layout + "btn_close", std::string(kPanel) + "/btn_close"}) {
        // The panel is opened anew for each control, since either of them closes it.
        SCOPED_TRACE(close);
        Dialog_login::Show("setting").Detach();
        ASSERT_TRUE(start.game.WaitActive(kPanel));
        EXPECT_TRUE(start.game.ExpectInactive(kGuest));
        EXPECT_TRUE(start.game.ExpectText(layout + "btn_close/t", json::strUI(91)));
        EXPECT_TRUE(start.game.ExpectActive(std::string(kAgree) + "/icon/on"));
        EXPECT_TRUE(start.game.Press(close));
        EXPECT_TRUE(start.game.ExpectInactive(kPanel));
    }
    // The overlay is raised by hand, with no sign-in running, so that Hide is the one thing that
    // can take it down.
    Waiting::Show();
    Dialog_login::Hide();
    EXPECT_FALSE(Waiting::isWaiting) << "hiding the panel takes the overlay down";
    for (const std::string& close : {layout + "btn_close", std::string(kPanel) + "/btn_close"})
        EXPECT_EQ(engine::FindPath(close)->GetComponent<engine::ui::Button>()->onClick().listenerCount(), 0u)
            << "a hidden panel's close controls are unwired";
    // A guest button pressed with a session does nothing.
    Dialog_login::Press_guest();
    // Leaves time for a guest request to show up before the count is compared.
    start.game.WaitReal(1);
    EXPECT_EQ(start.Sent("GuestSignIn"), guestRequests);

    // Ticked, a provider button starts its sign-in behind the overlay.
    start.Run(firebase::Init());
    // The picker answers from a script, so the cancelled choice has to be queued before the button
    // is pressed.
    start.svc().identity().scriptedPicker().Push(services::PickOutcome::Cancel());
    Dialog_login::Show("setting").Detach();
    ASSERT_TRUE(start.game.WaitActive(kPanel));
    start.game.Press(layout + "btns/btn_google");
    // Checked right after the press, before the cancelled pick has been handled; a second later
    // the overlay has to be gone again.
    EXPECT_TRUE(Waiting::isWaiting);
    start.game.WaitReal(1);
    const auto& asked = start.svc().identity().scriptedPicker().requests();
    ASSERT_EQ(asked.size(), 1u) << "the Google account picker was asked";
    EXPECT_EQ(asked[0].provider, "google");
    EXPECT_FALSE(Waiting::isWaiting) << "an attempt that ends without an answer leaves no overlay";
}

}  // namespace
