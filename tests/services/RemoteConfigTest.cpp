/*
 * Checks the two steps by which remote settings take effect: a fetch reads a JSON file, and an
 * activation makes the fetched values visible to GetValue. The fixture gives the config a data
 * folder and an assets folder of its own, and its helpers run frames until each callback has
 * answered. The tests rewrite the file between steps to show which values are active, and move the
 * device clock to age the cache. The last test reads the shipped assets instead, with its own
 * runtime and plain callbacks.
 */
#include <cmath>

#include "ServiceFixture.h"
#include "services/LocalRemoteConfig.h"

namespace {

using namespace services;

class RemoteConfigTest : public svctest::ServiceTest {
  protected:
    // A config whose assets folder is a folder of the test's own.
    RemoteConfigTest() : assets(DataFile("assets")), config(dataDir(), assets, 0) {
        // An ofstream creates no folders, so without this WriteAssets would write nothing.
        std::filesystem::create_directories(assets);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // fetch can read it.
    void WriteAssets(const std::string& text) { std::ofstream(assets + "/remote_config.json") << text; }
    bool Fetch(double expiration = 0) {
        return Await<FetchResult>([&](auto cb) { config.FetchAsync(expiration, cb); }).ok();
    }
    ActivateResult Activate() {
        return Await<ActivateResult>([&](auto cb) { config.ActivateAsync(cb); });
    }
    // A failed fetch ends the expression here, and no activation is tried.
    bool Refresh() { return Fetch() && Activate().ok(); }

    // Must stay declared before `config`: members are built in declaration order, and `config`
    // takes this path in its constructor.
    std::string assets;
    LocalRemoteConfig config;
};

TEST_F(RemoteConfigTest, TheDataFolderFileComesBeforeTheAssetsOneAndOnlyActivatedValuesCount) {
    WriteAssets(R"({"IS_NOTICE": true, "URL_NOTICE": "https://assets.example/notice"})");
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(config.GetValue("URL_NOTICE").StringValue(), "") << "fetched, not yet active";
    ActivateResult first = Activate();
    EXPECT_TRUE(first.ok() && first.activated);
    EXPECT_EQ(config.GetValue("URL_NOTICE").StringValue(), "https://assets.example/notice");
    EXPECT_EQ(config.GetValue("URL_NOTICE").source(), ValueSource::RemoteValue);

    // This file lacks URL_NOTICE. The assets file still defines it, yet the key falls back to the
    // static value, so the two files are not merged.
    WriteDataFile("remote_config.json", R"({"IS_NOTICE": false})");
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(config.GetValue("IS_NOTICE").BooleanValue());
    EXPECT_EQ(config.GetValue("URL_NOTICE").source(), ValueSource::StaticValue)
        << "the whole file is replaced";
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(Activate().activated) << "nothing new";
}

TEST_F(RemoteConfigTest, TypedAccessorsReadEachValue) {
    WriteDataFile("remote_config.json", R"({"b1": true, "b2": "yes", "b3": "OFF", "b4": 0, "bad": "maybe",
        "n1": 0.52, "n2": "0.53", "n3": 7, "text": "hello", "list": [1, 2], "none": null})");
    ASSERT_TRUE(Refresh());
    // Words and numbers count as booleans: "yes" is true, "OFF" and 0 are false. A key that is not
    // there reads as false and does not throw.
    for (auto [key, value] : std::vector<std::pair<const char*, bool>>{
             {"b1", true}, {"b2", true}, {"b3", false}, {"b4", false}, {"undefined", false}})
        EXPECT_EQ(config.GetValue(key).BooleanValue(), value) << key;
    // A value that is present but unreadable as the asked type throws, unlike a missing key, which
    // gives false or 0.
    EXPECT_THROW(config.GetValue("bad").BooleanValue(), std::invalid_argument);
    EXPECT_THROW(config.GetValue("text").DoubleValue(), std::invalid_argument);
    EXPECT_FLOAT_EQ(static_cast<float>(config.GetValue("n1").DoubleValue()), 0.52f);
    EXPECT_DOUBLE_EQ(config.GetValue("n2").DoubleValue(), 0.53);
    EXPECT_EQ(config.GetValue("n3").LongValue(), 7);
    EXPECT_EQ(config.GetValue("undefined").DoubleValue(), 0);
    EXPECT_EQ(config.GetValue("text").StringValue(), "hello");
    // A list is handed back as compact JSON text, without the space it has in the file. A null
    // counts as not defined.
    EXPECT_EQ(config.GetValue("list").StringValue(), "[1,2]");
    EXPECT_EQ(config.GetValue("none").source(), ValueSource::StaticValue);
}

TEST_F(RemoteConfigTest, FailuresLeaveTheActiveValuesAsTheyWere) {
    WriteDataFile("remote_config.json", R"({"IS_BREAKTIME": false})");
    ASSERT_TRUE(Refresh());
    // From here the file says true while the active value is false, so a failed step that let
    // anything through would show in the checks below.
    WriteDataFile("remote_config.json", R"({"IS_BREAKTIME": true})");

    config.FailNextFetch("network unreachable");
    EXPECT_EQ(Await<FetchResult>([&](auto cb) { config.FetchAsync(0, cb); }).error, "network unreachable");
    EXPECT_FALSE(Activate().activated) << "nothing was fetched";
    EXPECT_FALSE(config.GetValue("IS_BREAKTIME").BooleanValue());

    WriteDataFile("remote_config.json", R"({"IS_BREAKTIME": tru)");
    EXPECT_FALSE(Fetch()) << "a broken file fails the fetch";
    EXPECT_TRUE(engine::LogContains("remote_config.json"));
    EXPECT_FALSE(Activate().activated);
    EXPECT_FALSE(config.GetValue("IS_BREAKTIME").BooleanValue());

    // Nested past the reader's limit: refused like a broken file, the stack untouched.
    WriteDataFile("remote_config.json", R"({"IS_BREAKTIME": true, "x": )" + std::string(200000, '[') +
                                            std::string(200000, ']') + "}");
    EXPECT_FALSE(Fetch()) << "a file nested too deep fails the fetch";
    EXPECT_TRUE(engine::LogContains("nests deeper than 512 levels"));
    EXPECT_FALSE(Activate().activated);
    EXPECT_FALSE(config.GetValue("IS_BREAKTIME").BooleanValue());

    WriteDataFile("remote_config.json", R"({"IS_BREAKTIME": true})");
    ASSERT_TRUE(Fetch());
    // The failure uses up neither the fetched values nor the next attempt: the first Activate
    // reports the error, the second one applies them.
    config.FailNextActivate("activation failed");
    EXPECT_EQ(Activate().error, "activation failed");
    EXPECT_FALSE(config.GetValue("IS_BREAKTIME").BooleanValue());
    EXPECT_TRUE(Activate().activated) << "the fetched values wait for the next activation";
    EXPECT_TRUE(config.GetValue("IS_BREAKTIME").BooleanValue());
}

TEST_F(RemoteConfigTest, ACacheExpirationOfZeroReadsTheFileEveryTime) {
    WriteDataFile("remote_config.json", R"({"k": 1})");
    ASSERT_TRUE(Fetch(0));
    ASSERT_TRUE(Fetch(0));
    EXPECT_EQ(config.readCount(), 2);
    // No time has passed since the last read, so 3600 seconds of validity hold and the count stays
    // at 2. Moving the clock by 3601 seconds makes that read too old, and the count becomes 3.
    ASSERT_TRUE(Fetch(3600));
    EXPECT_EQ(config.readCount(), 2) << "answered from the cache";
    engine::DeviceClock::Set(engine::DeviceClock::UtcNowMs() + 3601 * 1000);
    ASSERT_TRUE(Fetch(3600));
    EXPECT_EQ(config.readCount(), 3);
}

// The shipped defaults hold every key the game reads, each readable as its type.
TEST(RemoteConfigAssets, TheShippedFileDefinesEveryKeyTheGameReads) {
    engine::Runtime runtime;
    // With nothing in the data folder, which would come first, the values can only come from the
    // shipped assets.
    qmtest::TempDir empty;
    LocalRemoteConfig config(empty.path(), QM_ASSETS_DIR, 0);
    bool fetched = false, activated = false;
    // The activation starts inside the fetch callback, so it cannot run ahead of the fetched
    // values.
    config.FetchAsync(0, [&](const FetchResult& r) {
        fetched = r.ok();
        config.ActivateAsync([&](const ActivateResult& a) { activated = a.ok(); });
    });
    runtime.RunFrames(3);
    ASSERT_TRUE(fetched && activated);
    // The source is checked as well because a missing key also reads as false without throwing.
    for (const char* key : {"IS_BREAKTIME", "IS_KICK_USERS_ALL", "IS_NOTICE"}) {
        EXPECT_EQ(config.GetValue(key).source(), ValueSource::RemoteValue) << key;
        EXPECT_NO_THROW(config.GetValue(key).BooleanValue()) << key;
    }
    EXPECT_TRUE(config.GetValue("IS_NOTICE").BooleanValue());
    for (const char* key :
         {"URL_SHEET", "URL_DISCORD", "URL_PRIVACY", "URL_NOTICE", "URL_MARKET_GOOGLE", "URL_MARKET_APPLE"})
        EXPECT_EQ(config.GetValue(key).source(), ValueSource::RemoteValue) << key;
    // rfind from position 0 can match only at the very start, so this tests the prefix.
    for (const char* key : {"URL_PRIVACY", "URL_NOTICE", "URL_MARKET_GOOGLE", "URL_MARKET_APPLE"})
        EXPECT_EQ(config.GetValue(key).StringValue().rfind("https://", 0), 0u) << key;
    for (const char* key : {"VERSION_MIN", "VERSION_COUPON"})
        EXPECT_FLOAT_EQ(static_cast<float>(config.GetValue(key).DoubleValue()), 0.52f) << key;
}

}  // namespace
