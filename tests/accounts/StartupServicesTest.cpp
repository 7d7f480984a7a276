#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "accounts/firebase.h"
#include "accounts/firebase_remote.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/GameObject.h"
#include "services/LocalAnalytics.h"
#include "services/LocalFirebaseApp.h"
#include "services/LocalRemoteConfig.h"
#include "services/Services.h"
#include "support/TestGame.h"

namespace {

using namespace qm;

// Runs frames until the step is done.
void RunStep(qmtest::TestGame& game, engine::Task<void> task) {
    // The limit of 600 frames turns a step that never finishes into a test failure instead of a
    // hang.
    for (int i = 0; i < 600 && !task.IsDone(); ++i) game.Runtime().Frame();
    ASSERT_TRUE(task.IsDone());
    // An exception kept inside the task would otherwise go unnoticed, since finishing with an
    // error also counts as done.
    EXPECT_NO_THROW(task.RethrowIfError());
}

// Matches any part of a line, so callers can leave out prefixes and trailing text.
bool Logged(const std::string& text) {
    const auto& lines = tool::messages();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != l.npos; });
}

// The eleven fields the remote configuration writes.
struct Fields {
    bool breaktime, kickAll, notice;
    std::string sheet, discord, privacy, noticePage, google, apple;
    float versionMin, versionCoupon;
    // Compares member by member, floats exactly, so the expected versions are written as float
    // literals such as 0.53f.
    bool operator==(const Fields&) const = default;

    // The values are matched to the members by position, so this list must keep the declaration
    // order above. Two swapped URLs would still compile.
    static Fields Now() {
        return {configs::IS_BREAKTIME, configs::IS_KICK_USERS_ALL, configs::IS_NOTICE,
                configs::URL_SHEET,    configs::URL_DISCORD,       configs::URL_PRIVACY,
                configs::URL_NOTICE,   configs::URL_GOOGLE,        configs::URL_APPLE,
                configs::VERSION_MIN,  configs::VERSION_COUPON};
    }
    // Writes a snapshot back into the globals; it is the counterpart of Now and must cover the
    // same fields.
    void Apply() const {
        configs::IS_BREAKTIME = breaktime;
        configs::IS_KICK_USERS_ALL = kickAll;
        configs::IS_NOTICE = notice;
        configs::URL_SHEET = sheet;
        configs::URL_DISCORD = discord;
        configs::URL_PRIVACY = privacy;
        configs::URL_NOTICE = noticePage;
        configs::URL_GOOGLE = google;
        configs::URL_APPLE = apple;
        configs::VERSION_MIN = versionMin;
        configs::VERSION_COUPON = versionCoupon;
    }
};

TEST(RemoteConfigFetch, FieldsFollowTheFileAndKeepWhatTheyHeldOnFailure) {
    qmtest::TestGame game;
    auto& remote = services::Services::Current()->remoteConfig();
    // Taken before the first fetch, while the fields still hold their starting values. It is both
    // the reset state and the expected result of a failed fetch or activation.
    const Fields compiled = Fields::Now();
    const std::string full = R"({
        "IS_BREAKTIME": true, "IS_KICK_USERS_ALL": true, "IS_NOTICE": false,
        "URL_SHEET": "https://elsewhere.example/sheets", "URL_DISCORD": "https://chat.example/q",
        "URL_PRIVACY": "https://p.example", "URL_NOTICE": "https://n.example",
        "URL_MARKET_GOOGLE": "https://g.example", "URL_MARKET_APPLE": "https://a.example",
        "VERSION_MIN": 0.53, "VERSION_COUPON": 0.6 })";
    const Fields fromFile = {true,
                             true,
                             false,
                             "https://elsewhere.example/sheets",
                             "https://chat.example/q",
                             "https://p.example",
                             "https://n.example",
                             "https://g.example",
                             "https://a.example",
                             0.53f,
                             0.6f};
    // Expected result of the last case: "yes" is read as true and false is taken over, then
    // "maybe" raises the error, so IS_NOTICE and everything after it, including the sheet "x",
    // keep their starting values.
    Fields breaktimeOnly = compiled;
    breaktimeOnly.breaktime = true;
    breaktimeOnly.kickAll = false;
    Fields withoutDiscord = fromFile;
    withoutDiscord.discord = "";

    struct Case {
        const char* name;
        std::string file;
        std::function<void()> fail;
        Fields expected;
        const char* line;
    };
    // Cuts the key together with its trailing comma, which leaves valid JSON, so the case tests an
    // absent key and not a broken file.
    std::string noDiscord = full;
    noDiscord.replace(noDiscord.find(R"("URL_DISCORD": "https://chat.example/q",)"),
                      std::string(R"("URL_DISCORD": "https://chat.example/q",)").size(), "");
    const std::vector<Case> cases = {
        {"every key from the file", full, [] {}, fromFile, "FIREBASE REMOTE CONFIG ACTIVATED"},
        {"a key the file leaves out reads as empty", noDiscord, [] {}, withoutDiscord,
         "VERSION COUPON : 0.6"},
        {"failed fetch", full, [&] { remote.FailNextFetch("no network"); }, compiled,
         "Fetch failed : no network"},
        {"failed activation", full, [&] { remote.FailNextActivate("disk full"); }, compiled,
         "Failed to activate fetched config : disk full"},
        {"an unreadable value stops the copy at its key",
         R"({"IS_BREAKTIME": "yes", "IS_KICK_USERS_ALL": false, "IS_NOTICE": "maybe", "URL_SHEET": "x"})",
         [] {}, breaktimeOnly, "Failed to activate fetched config : the remote value is not a boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are global and the previous case may have changed them, so each case starts
        // again from the same values.
        compiled.Apply();
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the fetch reads it.
        std::ofstream(std::filesystem::path(game.DataDir()) / services::LocalRemoteConfig::kFileName)
            << c.file;
        // Arms the failure just before the fetch it is meant for.
        c.fail();
        RunStep(game, firebase_remote::FetchRemoteConfigData());
        EXPECT_TRUE(Fields::Now() == c.expected);
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
}

// One start-up per case: the scene registry belongs to the game the process booted first.
struct StartupCase {
    const char* name;
    std::function<void(services::LocalFirebaseApp&)> setUp;
    // Separate from components because the two can differ: in the "missing" case the app and auth
    // pointers stay null, yet the sign-in components are attached.
    bool instances;
    const char* error;  // an error line the start-up writes, or nullptr
    bool components;    // the sign-in components are attached
};

void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

class FirebaseStartup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(FirebaseStartup, KeepsTheInstancesOnlyWhenEveryDependencyIsThere) {
    const StartupCase& c = GetParam();
    qmtest::TestGame game;
    // Announced before the start-up runs, because the error line is written during it.
    if (c.error) game.ExpectError(c.error);
    auto& bundle = *services::Services::Current();
    // The status or failure has to be in place before Init makes its dependency check.
    c.setUp(bundle.firebaseApp());

    RunStep(game, firebase::Init());
    EXPECT_EQ(firebase::app != nullptr, c.instances);
    EXPECT_EQ(firebase::auth != nullptr, c.instances);
    EXPECT_EQ(bundle.analytics().crashReporterOn(), c.instances);
    EXPECT_EQ(bundle.analytics().reportUncaughtExceptionsAsFatal(), c.instances);
    EXPECT_EQ(Logged("FIREBASE INITIALIZED."), c.components);
    engine::GameObject& host = *v::trSystem();
    EXPECT_EQ(host.GetComponents<firebase_google_signin>().size(), c.components ? 1u : 0u);
    // A failed check attaches nothing, so the component handles below have nothing to be compared
    // with.
    if (!c.components) return;

    EXPECT_EQ(firebase::google_signin.Get(), host.GetComponent<firebase_google_signin>());
    EXPECT_EQ(firebase::apple_signin.Get(), host.GetComponent<firebase_apple_signin>());
    // Runs the attaching step a second time on the same host; the counts must stay at one.
    RunStep(game, firebase::InitializeFirebase());
    EXPECT_EQ(host.GetComponents<firebase_google_signin>().size(), 1u)
        << "a held component is never replaced";
    EXPECT_EQ(host.GetComponents<firebase_apple_signin>().size(), 1u);
}

// The last argument builds the test names from the case names, so these must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FirebaseStartup,
    ::testing::Values(
        StartupCase{"available", [](services::LocalFirebaseApp&) {}, true, nullptr, true},
        StartupCase{"missing",
                    [](services::LocalFirebaseApp& f) {
                        f.SetDependencyStatus(services::DependencyStatus::UnavailableMissing);
                    },
                    false, "Could not resolve all Firebase dependencies: UnavailableMissing", true},
        StartupCase{"check_fails",
                    [](services::LocalFirebaseApp& f) { f.FailNextCheck("play services crashed"); }, false,
                    "Firebase start-up failed: play services crashed", false}),
    [](const ::testing::TestParamInfo<StartupCase>& p) { return std::string(p.param.name); });

}  // namespace
