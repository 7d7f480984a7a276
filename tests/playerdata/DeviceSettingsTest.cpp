// The device settings record and the activity log: first-start defaults, save and reload,
// the log's format and limit, the accessors' defaults and conversions, damaged stored
// values and the developer console's test mode.
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/cheat_flags.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData.h"
#include "playerdata/userData_sys.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// Fourteen digits from year to second. A log line keeps ten of them, dropping the first two and
// the seconds, so this clock stamps lines with "2501160905".
constexpr const char* kStart = "20250116090507";

// These two values reach the expected defaults: "ko_KR" becomes the record's language "kr", and
// "0.52" fills both first_version and last_version. A change here needs the same change in
// kDefaults.
qmtest::Fixture KoreanDevice() {
    qmtest::Fixture f;
    f.device.language = "ko_KR";
    f.device.appVersion = "0.52";
    return f;
}

// A headless game with the trusted clock on the service host, answering the device clock.
struct Device {
    qmtest::TestGame game;
    // The fixture is taken by value and moved on, so a test can pass an altered device. The clock
    // is set here, before any Load, because the defaults copy it into last_logined_date and
    // last_shop_date.
    explicit Device(qmtest::Fixture f = KoreanDevice()) : game(std::move(f)) {
        qm::time::url = "";
        states::time = &engine::CreateObject("_system").AddComponent<qm::time>();
        game.SetClock(kStart);
    }
    // Gives the raw stored texts beneath the typed prefs calls. Tests use it to tell an absent key
    // from an empty value, to plant damaged text and to compare bytes.
    engine::KeyValueStore& Store() { return engine::Storage::Current()->prefs(); }
    // Loads as start-up does; the clock answers at once, so the load is complete on return.
    void Load() {
        userData_sys::Load();
        // A fatal assertion returns only from Load, not from the calling test. It also catches a
        // load that leaves the record empty after a test has cleared the memory.
        ASSERT_FALSE(userData::data_sys.empty());
    }
};

// Compares whole lines, so an expected message must be given in full, not as a part of one.
bool RingHas(const std::string& line) {
    for (const auto& l : tool::messages())
        if (l == line) return true;
    return false;
}

// Copies in iteration order, so a comparison of two results checks the order of the keys as well
// as their texts. kDefaults is not sorted, so it matches only a record that keeps its keys in that
// order.
std::vector<std::pair<std::string, std::string>> Pairs(const userData::TextRecord& r) {
    return {r.begin(), r.end()};
}

// An absent key and a stored empty log both give an empty list here. A test that must tell them
// apart asks the store with Has as well.
std::vector<std::string> StoredLog() {
    std::vector<std::string> lines;
    auto v = prefs::Get_data("data_log");
    if (v)
        for (const auto& l : v->AsList()) lines.push_back(l.AsString());
    return lines;
}

// The expected first-start record, in order. Switches are "t" or "f", except is_tip, whose "0"
// also reads as off. IS_SHOW_AD_STAMP and COUNT_INFINITE_FAIL_REWARD_DAILY are not among the keys,
// so on a new device their accessors meet a missing key.
const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"language", "kr"},
    {"is_sfx", "t"},
    {"is_bgm", "t"},
    {"is_vsync", "f"},
    {"is_full_screen", "t"},
    {"is_tip", "0"},
    {"is_home_btn", "f"},
    {"is_grid_btn", "f"},
    {"is_minimap", "f"},
    {"is_damageNum", "t"},
    {"is_progressBar", "t"},
    {"never_sleep", "f"},
    {"account_type", ""},
    {"account_email", ""},
    {"account_pass", ""},
    {"enhance_slot_0", ""},
    {"enhance_slot_1", ""},
    {"enhance_slot_2", ""},
    {"playtime", "0"},
    {"total_kill_count", "0"},
    {"totalDeathCount", "0"},
    {"totalWatchADCount", "0"},
    {"total_bosskill_count", "0"},
    {"inapp_purchase_count", "0"},
    {"agree_day_privacy", ""},
    {"count_nicknameChanged", "0"},
    {"first_version", "0.52"},
    {"last_version", "0.52"},
    {"history_openid", ""},
    {"source_diamond", "0"},
    {"source_gem", "0"},
    {"source_box", "0"},
    {"source_item", "0"},
    {"source_material", "0"},
    {"source_battle", "0"},
    {"last_logined_date", kStart},
    {"last_shop_date", kStart},
};

TEST(DeviceSettings, FirstStartBuildsAndSavesTheDefaults) {
    Device d;
    // The precondition of a first start: with a record already in the store, Load would read that
    // one and build no defaults.
    ASSERT_FALSE(d.Store().Has("data_sys"));
    d.Load();
    EXPECT_EQ(Pairs(userData::data_sys), kDefaults);
    EXPECT_TRUE(userData::data_log.empty());
    EXPECT_TRUE(RingHas("###################################### LOAD SYS"));

    // Both values are in the store at once, in the typed form.
    auto stored = prefs::Get_data("data_sys");
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(stored);
    // The loop below looks up only the expected keys, so the equal size is what rules out extra
    // ones. The order is not checked on the stored form.
    ASSERT_EQ(stored->AsDict().size(), kDefaults.size());
    for (const auto& [key, text] : kDefaults) EXPECT_EQ(stored->AsDict().at(key).AsString(), text) << key;
    // StoredLog would be empty without the key too, so this line is what proves that the empty log
    // was written.
    ASSERT_TRUE(d.Store().Has("data_log"));
    EXPECT_TRUE(StoredLog().empty());

    // The interface language now comes from the record.
    EXPECT_EQ(keys::CurrentLanguage(), "kr");
    EXPECT_EQ(keys::STRS(), "LKR");
}

TEST(DeviceSettings, SavedChangesComeBackOnTheNextLoad) {
    Device d;
    d.Load();
    userData::isSfx(false);
    userData::language("jp");
    userData::playtime(3605);
    userData::account_type("guest");
    userData::countInfiniteFailRewardDaily(2);  // a key the defaults lack
    userData::Add_log("1");
    userData::Save_system();
    // Copies taken while memory still holds the changes, to be compared with what the second load
    // brings back.
    const auto saved = Pairs(userData::data_sys);
    const auto savedLog = userData::data_log;

    // With both cleared, the values found after the next load can only come from the store, not
    // from what was left in memory.
    userData::data_sys.clear();
    userData::data_log.clear();
    d.Load();
    EXPECT_EQ(Pairs(userData::data_sys), saved);
    EXPECT_EQ(userData::data_log, savedLog);
    EXPECT_FALSE(userData::isSfx());
    EXPECT_EQ(userData::language(), "jp");
    EXPECT_EQ(keys::CurrentLanguage(), "jp");
    EXPECT_EQ(userData::playtime(), 3605);
    EXPECT_EQ(userData::account_type(), "guest");
    EXPECT_EQ(userData::countInfiniteFailRewardDaily(), 2);
    EXPECT_EQ(userData::data_sys.at("last_logined_date"), kStart) << "a stored record is not rebuilt";
}

TEST(ActivityLog, LinesCarryTheTrustedMinuteAndKeepTheLatest150) {
    Device d;
    d.Load();
    userData::Add_log("1");
    // Clock 20250116090507 loses its leading "20" and its "07" seconds, then "*" joins the stamp
    // to the text.
    ASSERT_EQ(userData::data_log, std::vector<std::string>{"2501160905*1"});
    EXPECT_TRUE(RingHas("*** strDate : 2501160905"));
    EXPECT_TRUE(StoredLog().empty()) << "adding a line saves nothing";

    // The later clock shows that the stamp is taken when a line is added. Its seconds, 58, are cut
    // off and not rounded up, so the minute stays 2359.
    d.game.SetClock("20251231235958");
    // Adds 150 lines to the one already there. The 151st is one over the limit and pushes out the
    // line "1", which leaves 7g_2 in front.
    for (int i = 2; i <= 151; ++i) userData::Add_log("7g_" + std::to_string(i));
    ASSERT_EQ(userData::data_log.size(), 150u);
    EXPECT_EQ(userData::data_log.front(), "2512312359*7g_2") << "the oldest line went first";
    EXPECT_EQ(userData::data_log.back(), "2512312359*7g_151");
    for (const auto& l : userData::data_log) {  // ten digits, "*", the text
        // Guarantees at least one character of text after the "*", and makes the index 10 below
        // valid.
        ASSERT_GT(l.size(), 11u) << l;
        // Position 10 as the first non-digit means that characters 0 to 9 are digits and the
        // eleventh is not.
        EXPECT_EQ(l.find_first_not_of("0123456789"), 10u) << l;
        EXPECT_EQ(l[10], '*') << l;
    }

    userData::Save_system();
    EXPECT_EQ(StoredLog(), userData::data_log);
}

// The Text overloads turn each getter's result into one string, so a single answer column serves
// every result type in the table. A getter returning a plain character pointer would land in this
// overload, because the language prefers pointer to bool over building a std::string.
std::string Text(bool b) {
    return b ? "true" : "false";
}
std::string Text(int i) {
    return std::to_string(i);
}
std::string Text(float f) {
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float, whatever the locale:
    // 0.60 gives "0.6" and zero gives "0". It adds no terminating null, so the string is built up
    // to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
std::string Text(const std::vector<std::string>& ids) {
    std::string out;
    // The brackets make empty entries visible: a list with one empty id gives "[]", while an empty
    // list gives an empty text.
    for (const auto& id : ids) out += "[" + id + "]";
    return out;
}
std::string Text(const std::string& s) {
    return s;
}

// One row of the accessor table: the state of a key, one call, the result and the state
// afterwards. In before and after, an absent optional means that the key is missing, while an
// empty string means that it is present with an empty text.
struct AccessorCase {
    const char* what;
    std::string key;
    std::optional<std::string> before;  // the key's text before the call; nothing: absent
    std::function<std::string()> call;  // answers the getter's result ("" for a setter)
    std::string answer;                 // "throws" when the call must throw
    std::optional<std::string> after;   // the key's text afterwards; nothing: still absent
};

// Wraps a getter so that its result goes through the Text overload for its type. An exception
// passes through to the loop that runs the row.
template <class F>
std::function<std::string()> Get(F f) {
    return [f] { return Text(f()); };
}
// Wraps a setter, which has no result, so these rows expect an empty answer and are judged by the
// key's text afterwards.
template <class F>
std::function<std::string()> Set(F f) {
    return [f] {
        f();
        return std::string();
    };
}

TEST(DeviceSettings, AccessorsReadAndWriteTheirKeys) {
    namespace u = userData;
    namespace s = userData_sys;
    // A missing key is met in three ways. Some getters write a default into the record and return
    // it (is_sfx, is_minimap, first_version), some return 0 and leave the key absent (playtime,
    // totalWatchADCount), and some throw (language, is_bgm, total_kill_count). The written default
    // can differ from the first-start one: is_damageNum starts as "t" but is filled in as "f". An
    // unreadable or unoffered text is answered with a substitute and stays stored: "12s" reads as
    // 0 and "de" as "en". "0" counts as on for is_damageNum but as off for is_tip.
    const std::vector<AccessorCase> cases = {
        {"offered language", "language", "jp", Get([] { return u::language(); }), "jp", "jp"},
        {"language not offered", "language", "de", Get([] { return u::language(); }), "en", "de"},
        {"language set", "language", "kr", Set([] { u::language("de"); }), "", "de"},
        {"language missing", "language", std::nullopt, Get([] { return u::language(); }), "throws",
         std::nullopt},
        {"sfx off", "is_sfx", "f", Get([] { return u::isSfx(); }), "false", "f"},
        {"sfx missing", "is_sfx", std::nullopt, Get([] { return u::isSfx(); }), "true", "t"},
        {"sfx set", "is_sfx", "t", Set([] { u::isSfx(false); }), "", "f"},
        {"bgm", "is_bgm", "t", Get([] { return u::isBgm(); }), "true", "t"},
        {"bgm missing", "is_bgm", std::nullopt, Get([] { return u::isBgm(); }), "throws", std::nullopt},
        {"bgm set", "is_bgm", "t", Set([] { u::isBgm(false); }), "", "f"},
        {"vsync set", "is_vsync", "f", Set([] { u::isVsync(true); }), "", "t"},
        {"full screen", "is_full_screen", "t", Get([] { return u::isFullScreen(); }), "true", "t"},
        {"tip default 0", "is_tip", "0", Get([] { return u::isTip(); }), "false", "0"},
        {"tip set", "is_tip", "0", Set([] { u::isTip(true); }), "", "t"},
        {"never sleep", "never_sleep", "t", Get([] { return u::isNeverSleep(); }), "true", "t"},
        {"home button missing", "is_home_btn", std::nullopt, Get([] { return u::isHomeBtn(); }), "false",
         "f"},
        {"grid button missing", "is_grid_btn", std::nullopt, Get([] { return u::isGridBtn(); }), "false",
         "f"},
        {"grid button on", "is_grid_btn", "t", Get([] { return u::isGridBtn(); }), "true", "t"},
        {"minimap missing", "is_minimap", std::nullopt, Get([] { return u::isMinimap(); }), "false", "f"},
        {"minimap set", "is_minimap", std::nullopt, Set([] { u::isMinimap(true); }), "", "t"},
        {"ad stamp missing", "IS_SHOW_AD_STAMP", std::nullopt, Get([] { return u::isShow_adStamp(); }),
         "true", "t"},
        {"ad stamp set", "IS_SHOW_AD_STAMP", "t", Set([] { u::isShow_adStamp(false); }), "", "f"},
        {"damage numbers missing", "is_damageNum", std::nullopt, Get([] { return u::is_damageNum(); }),
         "false", "f"},
        {"damage numbers \"0\"", "is_damageNum", "0", Get([] { return u::is_damageNum(); }), "true", "0"},
        {"damage numbers off", "is_damageNum", "f", Get([] { return u::is_damageNum(); }), "false", "f"},
        {"damage numbers set", "is_damageNum", std::nullopt, Set([] { u::is_damageNum(true); }), "", "t"},
        {"progress bar missing", "is_progressBar", std::nullopt, Get([] { return u::is_progressBar(); }),
         "false", "f"},
        {"progress bar set", "is_progressBar", "t", Set([] { u::is_progressBar(false); }), "", "f"},
        {"playtime", "playtime", "3605", Get([] { return u::playtime(); }), "3605", "3605"},
        {"playtime missing", "playtime", std::nullopt, Get([] { return u::playtime(); }), "0", std::nullopt},
        {"playtime not a number", "playtime", "12s", Get([] { return u::playtime(); }), "0", "12s"},
        {"playtime set", "playtime", "0", Set([] { u::playtime(-7); }), "", "-7"},
        {"watched ads missing", "totalWatchADCount", std::nullopt, Get([] { return s::totalWatchADCount(); }),
         "0", std::nullopt},
        {"watched ads set", "totalWatchADCount", "0", Set([] { s::totalWatchADCount(4); }), "", "4"},
        {"nickname changes", "count_nicknameChanged", "2", Get([] { return u::count_nicknameChanged(); }),
         "2", "2"},
        {"consolation rewards missing", "COUNT_INFINITE_FAIL_REWARD_DAILY", std::nullopt,
         Get([] { return u::countInfiniteFailRewardDaily(); }), "0", std::nullopt},
        {"consolation rewards set", "COUNT_INFINITE_FAIL_REWARD_DAILY", std::nullopt,
         Set([] { u::countInfiniteFailRewardDaily(3); }), "", "3"},
        {"kills", "total_kill_count", "1200", Get([] { return u::totalKillCount(); }), "1200", "1200"},
        {"kills missing", "total_kill_count", std::nullopt, Get([] { return u::totalKillCount(); }), "throws",
         std::nullopt},
        {"kills set", "total_kill_count", "0", Set([] { u::totalKillCount(1201); }), "", "1201"},
        {"deaths", "totalDeathCount", "3", Get([] { return u::totalDeathCount(); }), "3", "3"},
        {"boss kills set", "total_bosskill_count", "0", Set([] { s::totalBossKillCount(9); }), "", "9"},
        {"purchases missing", "inapp_purchase_count", std::nullopt,
         Get([] { return u::inappPurchaseCount(); }), "throws", std::nullopt},
        {"purchases set", "inapp_purchase_count", "0", Set([] { u::inappPurchaseCount(1); }), "", "1"},
        {"account type", "account_type", "guest", Get([] { return u::account_type(); }), "guest", "guest"},
        {"account type missing", "account_type", std::nullopt, Get([] { return u::account_type(); }),
         "throws", std::nullopt},
        {"account type set", "account_type", "", Set([] { u::account_type("google"); }), "", "google"},
        {"open ids of a new device", "history_openid", "", Get([] { return u::openid_history(); }), "[]", ""},
        {"open ids after the first sign-in", "history_openid", ",X", Get([] { return u::openid_history(); }),
         "[][X]", ",X"},
        {"open ids after two", "history_openid", ",X,Y", Get([] { return u::openid_history(); }), "[][X][Y]",
         ",X,Y"},
        {"version with BETA", "last_version", "v0.61 BETA", Get([] { return s::last_version(); }), "0.61",
         "v0.61 BETA"},
        {"version with DEV", "last_version", "0.60. DEV", Get([] { return s::last_version(); }), "0.6",
         "0.60. DEV"},
        {"version missing", "first_version", std::nullopt, Get([] { return s::first_version(); }), "0.52",
         "0.52"},
        {"version not a number", "first_version", "x1", Get([] { return s::first_version(); }), "0", "x1"},
    };

    Device d;
    d.Load();
    // A copy, not a reference, since the rows change the live record.
    const userData::TextRecord defaults = userData::data_sys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the full defaults, so no row depends on what an earlier one wrote
        // and rows can be added in any order.
        userData::data_sys = defaults;
        // A key without a starting text is erased, because the defaults hold most of the keys and
        // would otherwise supply a value.
        if (c.before)
            userData::data_sys[c.key] = *c.before;
        else
            userData::data_sys.erase(c.key);
        std::string answer;
        // Only std::out_of_range counts as the expected throw. Another exception leaves the loop
        // and fails the test.
        try {
            answer = c.call();
        } catch (const std::out_of_range&) {
            answer = "throws";
        }
        EXPECT_EQ(answer, c.answer);
        // Looks the key up with find, since operator[] would insert a missing key and hide that
        // the accessor had left it out.
        auto it = userData::data_sys.find(c.key);
        if (c.after) {
            // Guards the dereference below. As a fatal assertion in the test body, it also ends
            // the run of the remaining rows.
            ASSERT_NE(it, userData::data_sys.end());
            EXPECT_EQ(it->second, *c.after);
        } else {
            EXPECT_EQ(it, userData::data_sys.end());
        }
    }
    EXPECT_EQ(StoredLog().size(), 0u);
    // Two rows leave is_sfx as "f" in memory, while the store still has the "t" written by the
    // first load.
    EXPECT_EQ(prefs::Get_data("data_sys")->AsDict().at("is_sfx").AsString(), "t") << "no accessor saves";
}

// A stored value that cannot be read is set aside and replaced: the start goes on.
struct DamageCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and made
    // of letters and digits.
    const char* name;
    // The stored value to damage. It also selects which half of the checks at the end of the test
    // applies.
    std::string key;
    // Receives the raw store for planting text that does not unpack. Cases that need a well-formed
    // value of the wrong type ignore it and write through prefs.
    std::function<void(engine::KeyValueStore&)> damage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state: each case builds its own Device inside the test body.
class DamagedStoredValue : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoredValue, IsKeptAsideAndReplaced) {
    const DamageCase& c = GetParam();
    Device d;
    // Announced before the load that reports it. The text carries the key, so each case expects
    // the error for the value it damaged.
    d.game.ExpectError("the stored \"" + c.key + "\" cannot be read");
    // A good record and log, then one of them damaged.
    d.Load();
    // Makes the saved record differ from the defaults, "f" against "t". Only then can the checks
    // below tell a record that was loaded from one that was rebuilt.
    userData::isBgm(false);
    userData::Add_log("1");
    userData::Save_system();
    userData::data_sys.clear();
    userData::data_log.clear();
    c.damage(d.Store());
    // Read before the load, which replaces the value under this key.
    const std::optional<std::string> damaged = d.Store().Get(c.key);

    d.Load();
    // Compares raw texts under the key with ".broken" added, such as data_sys.broken. If no copy
    // had been made, the absent value would differ from the damaged one.
    EXPECT_EQ(d.Store().Get(c.key + ".broken"), damaged) << "the damaged bytes are kept";
    if (c.key == "data_sys") {
        // The whole record falls back, so the saved is_bgm "f" is gone as well. That holds even
        // for the case where a single entry is of the wrong type.
        EXPECT_EQ(Pairs(userData::data_sys), kDefaults);
        auto saved = prefs::Get_data("data_sys");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->AsDict().size(), kDefaults.size()) << "the defaults are saved";
        EXPECT_EQ(userData::data_log, std::vector<std::string>{"2501160905*1"}) << "the good log survives";
        EXPECT_EQ(StoredLog(), userData::data_log);
    } else {
        // A damaged log starts again empty, and the line "1" saved before the damage is not
        // recovered into it.
        EXPECT_TRUE(userData::data_log.empty());
        EXPECT_FALSE(userData::isBgm()) << "the good record loads as saved";
    }
}

// The cases cover three depths of damage: text that does not unpack, a value that unpacks to
// another type (a list for the record, a number for the log), and a record of the right shape
// holding a number where a text belongs. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    DeviceSettings, DamagedStoredValue,
    testing::Values(
        DamageCase{"RecordNotPacked", "data_sys", [](auto& kv) { kv.Set("data_sys", "com#not packed"); }},
        DamageCase{"RecordOfAnotherShape", "data_sys",
                   [](auto&) { prefs::Set_data("data_sys", "list_string", Value(List{Value("a")})); }},
        DamageCase{"RecordWithANumber", "data_sys",
                   [](auto&) {
                       Dict r;
                       r["language"] = Value(3);
                       prefs::Set_data("data_sys", "dic_string_int", Value(std::move(r)));
                   }},
        DamageCase{"LogNotPacked", "data_log", [](auto& kv) { kv.Set("data_log", "com#not packed"); }},
        DamageCase{"LogOfAnotherShape", "data_log",
                   [](auto&) { prefs::Set_data("data_log", "int", Value(5)); }}),
    [](const testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST(DeviceSettings, TestModeSavesNothing) {
    Device d;
    d.Load();
    userData::Add_log("1");
    userData::Save_system();
    // Taken before test mode goes on, with a real record and log in the store, so the comparison
    // below is between values that exist.
    const auto storedSys = d.Store().Get("data_sys");
    const auto storedLog = d.Store().Get("data_log");

    // Switched on only after the save above, because Save_system writes nothing from here on.
    cheat_flags::isCheat = true;
    userData::isSfx(false);
    userData::Add_log("2");
    userData::Save_system();
    // Compares the raw stored text, so any rewrite that changed a byte would show.
    EXPECT_EQ(d.Store().Get("data_sys"), storedSys);
    EXPECT_EQ(d.Store().Get("data_log"), storedLog);
    EXPECT_FALSE(userData::isSfx()) << "memory keeps the change";
    EXPECT_EQ(userData::data_log.size(), 2u) << "lines are still added";
}

}  // namespace
