/*
 * Drives one service bundle through guest, Google and Apple sign-in, account linking, a withdrawal
 * with its restore, and both deletions, while gathering tokens, ids and keys that come back. It
 * then searches the data folder and the log for those values. The steps depend on their order:
 * picker answers are queued ahead of use, the restore needs the key from the refused link, and the
 * clock moves before the re-authentication. The folder is searched twice, with the bundle alive
 * and after its destruction.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServiceFixture.h"
#include "services/LocalAuth.h"
#include "services/LocalBackend.h"
#include "services/LocalGoogleSignIn.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"
#include "services/LocalWebView.h"
#include "services/Services.h"
#include "services/Url.h"

namespace {

using namespace services;

class NoSecretsTest : public svctest::ServiceTest {
  protected:
    // Every file below the data folder that holds one of the values, with the value's index.
    std::vector<std::string> FilesHolding(const std::vector<std::string>& values) {
        std::vector<std::string> found;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
            if (!entry.is_regular_file()) continue;
            // Binary mode keeps the bytes as they lie on disk, and a std::string search runs past
            // zero bytes, so text inside a database file is found too.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string content = bytes.str();
            // The index follows the order of collection: 0 is the canary, 1 the device id, and
            // from 2 on the values as `keep` took them.
            for (size_t i = 0; i < values.size(); ++i)
                if (content.find(values[i]) != std::string::npos)
                    found.push_back(entry.path().filename().string() + " holds value " + std::to_string(i));
        }
        return found;
    }
    // A line is listed once for each value it holds. One with the full device id gives two
    // entries, since "device-CANARY-5b1e9d" also contains the canary.
    std::vector<std::string> LogLinesHolding(const std::vector<std::string>& values) {
        std::vector<std::string> found;
        for (auto& line : engine::LogLines())
            for (size_t i = 0; i < values.size(); ++i)
                if (line.text.find(values[i]) != std::string::npos)
                    found.push_back("log line '" + line.text + "' holds value " + std::to_string(i));
        return found;
    }
    static std::string Query(const std::string& address, const char* name) {
        url::Parts parts;
        url::Parse(address, parts);
        return url::QueryValue(parts, name);
    }
};

TEST_F(NoSecretsTest, AFullIdentityFlowLeavesNoCredentialInTheDataFolderOrTheLog) {
    const std::string canary = "CANARY-5b1e9d";
    // The canary is also part of both account ids added below, so searching for it covers them
    // without listing them here.
    std::vector<std::string> secrets = {canary, "device-" + canary};
    // A short value could turn up by chance, and an empty one is found in every file. ASSERT_GE
    // returns only from this lambda: a value under 8 characters fails the test and is not added,
    // but the flow goes on.
    auto keep = [&](const std::string& value) {
        ASSERT_GE(value.size(), 8u) << "a secret worth searching for";
        secrets.push_back(value);
    };
    {
        Services svc(ServicesConfig{dataDir(), "", "device-" + canary, 0});
        svc.identity().AddTestAccount({"google", canary + "-google", "g@example.test", "G"});
        svc.identity().AddTestAccount({"apple", canary + "-apple", "a@example.test", "A"});
        auto& picker = svc.identity().scriptedPicker();
        // Runs after the Google sign-in, after the restore and after the Apple sign-in. It trades
        // the user's ID token for the backend's access and refresh tokens, then makes one save so
        // that storage has been used before the search.
        auto link = [&](const User& user) {
            TokenResult t = Await<TokenResult>([&](auto cb) { svc.auth().GetIdToken(user, cb); });
            keep(t.token);
            Answer a = AwaitAnswer([&](AnswerCallback cb) {
                svc.plugin().Account().CustomLink(user.uid, t.token, std::string(Configure::PN_ACCOUNT_LINK),
                                                  cb);
            });
            EXPECT_TRUE(a.ok()) << a.error;
            keep(a.values["access_token"]);
            keep(a.values["refresh_token"]);
            EXPECT_TRUE(AwaitAnswer([&](AnswerCallback cb) {
                            svc.plugin().Storage().Save("quest", "{}", false, cb);
                        }).ok());
        };

        // A guest first, as a new player starts.
        Answer guest = AwaitAnswer([&](AnswerCallback cb) { svc.plugin().Account().GuestSignIn(cb); });
        ASSERT_TRUE(guest.ok());
        keep(guest.values["access_token"]);

        // Google: pick, credential sign-in, backend sign-in.
        svc.googleSignIn().SetConfiguration({"web-client", true, true, false});
        picker.Push(PickOutcome::Complete("g@example.test"));
        GoogleSignInResult g = Await<GoogleSignInResult>([&](auto cb) { svc.googleSignIn().SignIn(cb); });
        keep(g.user.idToken);
        SignInResult google = Await<SignInResult>(
            [&](auto cb) { svc.auth().SignInWithCredential(GoogleCredential(g.user.idToken), cb); });
        ASSERT_TRUE(google.ok());
        keep(google.user->uid);
        link(*google.user);

        // A scheduled withdrawal, its refused sign-in and the restore.
        ASSERT_TRUE(
            AwaitAnswer([&](AnswerCallback cb) { svc.plugin().Account().WithDrawal(2000, cb); }).ok());
        // An ID token is still issued while the withdrawal is scheduled; it is the link that
        // answers kWithdrawn. That refused answer carries the key which the restore below needs.
        TokenResult t = Await<TokenResult>([&](auto cb) { svc.auth().GetIdToken(*google.user, cb); });
        keep(t.token);
        Answer refused = AwaitAnswer([&](AnswerCallback cb) {
            svc.plugin().Account().CustomLink(google.user->uid, t.token,
                                              std::string(Configure::PN_ACCOUNT_LINK), cb);
        });
        ASSERT_EQ(refused.error, ErrorCode::kWithdrawn);
        keep(refused.values["WithdrawalKey"]);
        ASSERT_TRUE(AwaitAnswer([&](AnswerCallback cb) {
                        svc.plugin().Account().WithDrawalRestore(refused.values["WithdrawalKey"], cb);
                    }).ok());
        link(*google.user);

        // Apple through the hosted page, then its credential and backend sign-in.
        picker.Push(PickOutcome::Complete("a@example.test"));
        std::string answer;
        svc.webView().Show(
            {"https://auth.example/apple_login/apple_login.html", true, true, true, {"quillmarch"}},
            [&](WebViewEvent type, const std::string& data, const std::string&) {
                // The comma joins both actions under the `if`: the address is copied first, then
                // the view is closed. Other events do neither.
                if (type == WebViewEvent::Scheme) answer = data, svc.webView().Close();
            });
        runtime_.RunFrames(10);
        ASSERT_FALSE(answer.empty());
        // The address is kept whole and in parts, because a file could hold the uid or the token
        // without the rest.
        keep(answer);
        keep(Query(answer, "uid"));
        keep(Query(answer, "idToken"));
        SignInResult apple = Await<SignInResult>([&](auto cb) {
            svc.auth().SignInWithCredential(OAuthCredential("apple.com", Query(answer, "idToken"), ""), cb);
        });
        ASSERT_TRUE(apple.ok());
        link(*apple.user);

        // Google deletion after a re-authentication, and the Apple deletion page.
        picker.Push(PickOutcome::Complete("g@example.test"));
        GoogleSignInResult again = Await<GoogleSignInResult>([&](auto cb) { svc.googleSignIn().SignIn(cb); });
        keep(again.user.idToken);
        SignInResult google2 = Await<SignInResult>(
            [&](auto cb) { svc.auth().SignInWithCredential(GoogleCredential(again.user.idToken), cb); });
        // Ten minutes, 600000 ms, pass on the device clock, so DeleteUser follows an old sign-in
        // but a new re-authentication.
        engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 10 * 60 * 1000);
        ASSERT_TRUE(Await<AuthStatus>([&](auto cb) {
                        svc.auth().Reauthenticate(*google2.user, GoogleCredential(again.user.idToken), cb);
                    }).ok());
        ASSERT_TRUE(Await<AuthStatus>([&](auto cb) { svc.auth().DeleteUser(*google2.user, cb); }).ok());
        picker.Push(PickOutcome::Complete("a@example.test"));
        std::string deleted;
        svc.webView().Show(
            {"https://auth.example/apple_login/apple_delete.html", true, true, true, {"quillmarch"}},
            [&](WebViewEvent type, const std::string& data, const std::string&) {
                if (type == WebViewEvent::Scheme) deleted = data, svc.webView().Close();
            });
        runtime_.RunFrames(10);
        EXPECT_EQ(Query(deleted, "status"), "success");

        // While the stand-ins still hold their files open (write-ahead logs included).
        EXPECT_EQ(FilesHolding(secrets), std::vector<std::string>{});
    }
    // And once they have closed and folded their logs into the databases.
    EXPECT_TRUE(std::filesystem::exists(DataFile("backend.sqlite")));
    // A search of a folder without databases would pass without proving anything, so both files
    // must exist first.
    EXPECT_TRUE(std::filesystem::exists(DataFile("identity.sqlite")));
    EXPECT_EQ(FilesHolding(secrets), std::vector<std::string>{});
    EXPECT_EQ(LogLinesHolding(secrets), std::vector<std::string>{});
}

}  // namespace
