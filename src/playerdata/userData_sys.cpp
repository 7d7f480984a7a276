/*
 * Holds the device settings as a record of texts in userData::data_sys and the log as a list of
 * lines, and moves both between memory and the key-value store. Loading checks the shape of a
 * stored value first; a damaged one is copied aside and replaced by defaults or an empty log.
 * Accessors translate between the texts and bool, int or float. Setters change memory alone, so a
 * change lasts past the session only after Save or Save_data_sys. Getters differ on a missing key:
 * some throw, some insert a default and some answer 0.
 */
#include "playerdata/userData_sys.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/DateTime.h"
#include "core/Value.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/Storage.h"

namespace qm::userData_sys {
namespace {

constexpr const char* kDataSys = "data_sys";
constexpr const char* kDataLog = "data_log";
constexpr const char* kBrokenSuffix = ".broken";

userData::TextRecord& Record() {
    return userData::data_sys;
}

// --- reading the stored values ---

// Why a stored value is unusable, or empty when it reads as a record of texts.
std::string RecordProblem(const Value& v) {
    // The whole record is checked before use because Load_data_sys calls AsString on every item.
    // One wrong entry rejects the record, and the message names its key without showing the value.
    if (!v.is(Value::Kind::Record)) return std::string("it holds a ") + Value::KindName(v.kind());
    for (const auto& [key, item] : v.AsDict())
        if (!item.is(Value::Kind::String)) return "its entry \"" + key + "\" is not a text";
    return {};
}

// An empty list passes, so a stored log without lines is not mistaken for a damaged one.
std::string ListProblem(const Value& v) {
    if (!v.is(Value::Kind::Array)) return std::string("it holds a ") + Value::KindName(v.kind());
    for (const auto& item : v.AsList())
        if (!item.is(Value::Kind::String)) return "one of its lines is not a text";
    return {};
}

// Keeps the unreadable text aside, so the bytes survive the defaults written over the key.
void SetAside(const std::string& key, const std::string& problem, const char* replacement) {
    // For "data_sys" the copy goes under "data_sys.broken". Each key has one such slot, so a later
    // damaged value replaces the copy kept earlier.
    std::string kept = key + kBrokenSuffix;
    if (engine::Storage* storage = engine::Storage::Current()) {
        if (auto raw = storage->prefs().Get(key)) storage->prefs().Set(kept, *raw);
    }
    engine::LogError("Device settings: the stored \"" + key + "\" cannot be read (" + problem +
                     "); it is kept as \"" + kept + "\" and replaced by " + replacement);
}

// The stored value under `key` when it has the shape `problemOf` accepts; nothing when the
// store lacks the key or the value is damaged (then set aside).
std::optional<Value> ReadStored(const std::string& key, std::string (*problemOf)(const Value&),
                                const char* replacement) {
    // An absent key is the normal first start and returns without an error line. Callers see the
    // same empty result for absent and damaged values and react to both with their replacement.
    if (!prefs::Is(key)) return std::nullopt;
    std::string problem;
    try {
        std::optional<Value> v = prefs::Get_data(key);
        if (!v)
            problem = "its type tag is unknown";
        else if (problem = problemOf(*v); problem.empty())
            return v;
    } catch (const prefs::ReadError& e) {
        // Only ReadError is taken as damage; any other exception passes to the caller, and the
        // stored value is then neither copied nor replaced.
        problem = e.what();
    }
    SetAside(key, problem, replacement);
    return std::nullopt;
}

// --- record access ---

const std::string& At(const std::string& key) {
    // For keys that the record must already hold. The result refers into the record, so it has to
    // be copied before the record is changed or replaced.
    auto it = Record().find(key);
    if (it == Record().end()) throw std::out_of_range("the device settings lack \"" + key + "\"");
    return it->second;
}

// The stored text, after adding `fallback` when the key is missing.
const std::string& Ensure(const std::string& key, const std::string& fallback) {
    // An existing text is kept even when it is empty. The fallback enters the record in memory and
    // reaches the store with the next save.
    return Record().try_emplace(key, fallback).first->second;
}

void Put(const std::string& key, std::string text) {
    Record()[key] = std::move(text);
}

// Flags are stored as "t" or "f". Anything other than exactly "t" reads as off, including "0", "T"
// and an empty text.
bool IsOn(const std::string& text) {
    return text == "t";
}
std::string FlagText(bool on) {
    return on ? "t" : "f";
}

// Unlike Ensure, this leaves the record as it was when the key is missing.
int IntOrZero(const std::string& key) {
    auto it = Record().find(key);
    return it == Record().end() ? 0 : tool::ToInt(it->second);
}

float VersionNumber(const std::string& key) {
    // Works on a copy, so the stored version keeps its marks. A missing version is first recorded
    // as the running app's.
    std::string text = Ensure(key, engine::Device::AppVersion());
    for (std::string_view mark : {". DEV", " DEMO", " BETA", "v"}) {
        // Each mark is removed wherever it occurs, and the search resumes at the same position
        // because the text has closed up there. "v1.25 BETA" loses " BETA" and then "v", leaving
        // "1.25" for the conversion.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.erase(at, mark.size());
    }
    return tool::ToFloat(text);
}

engine::Task<DateTime> TrustedNow() {
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    co_return co_await states::time->getNow();
}

}  // namespace

// --- load and save ---

void Load() {
    // The log first: building the defaults saves the log too, and must not write an empty
    // list over a stored log when only the record is missing or damaged.
    Load_data_log();
    Load_data_sys();
}

engine::Task<void> Load_data_sys() {
    if (std::optional<Value> stored = ReadStored(kDataSys, RecordProblem, "the defaults")) {
        userData::TextRecord record;
        // The new record is built completely before it replaces the old one. Nothing from
        // Get_default is merged in, so a stored record that lacks a key still lacks it afterwards,
        // which is why some getters use Ensure.
        for (const auto& [key, item] : stored->AsDict()) record[key] = item.AsString();
        Record() = std::move(record);
    } else {
        // If the clock is missing this throws before the assignment and the save, so both the
        // record in memory and the stored value stay as they were.
        userData::TextRecord defaults = co_await Get_default();
        Record() = std::move(defaults);
        co_await Save();
    }
    // Set once the record is in place, whichever branch filled it. The lambda asks for the
    // language at each call, so a later change takes effect without registering again.
    keys::SetLanguageSource([] { return userData::language(); });
    tool::tshow("###################################### LOAD SYS");
}

void Load_data_log() {
    std::vector<std::string> log;
    // A missing or damaged log gives an empty list and writes nothing back, unlike the settings,
    // whose defaults are saved at once.
    if (std::optional<Value> stored = ReadStored(kDataLog, ListProblem, "an empty log")) {
        for (const auto& line : stored->AsList()) log.push_back(line.AsString());
    }
    userData::data_log = std::move(log);
}

engine::Task<userData::TextRecord> Get_default() {
    DateTime loginDate = co_await TrustedNow();
    DateTime shopDate = co_await TrustedNow();
    // Both version entries start out equal to the running version.
    const std::string version = engine::Device::AppVersion();
    userData::TextRecord d;
    d["language"] = v::system_language();
    d["is_sfx"] = "t";
    d["is_bgm"] = "t";
    d["is_vsync"] = "f";
    d["is_full_screen"] = "t";
    d["is_tip"] = "0";
    d["is_home_btn"] = "f";
    d["is_grid_btn"] = "f";
    d["is_minimap"] = "f";
    d["is_damageNum"] = "t";
    d["is_progressBar"] = "t";
    d["never_sleep"] = "f";
    d["account_type"] = "";
    d["account_email"] = "";
    // A slot that nothing fills and nothing reads: kept so records keep their shape, but no
    // accessor writes it, so no password can land in this plain store.
    d["account_pass"] = "";
    d["enhance_slot_0"] = "";
    d["enhance_slot_1"] = "";
    d["enhance_slot_2"] = "";
    d["playtime"] = "0";
    d["total_kill_count"] = "0";
    d["totalDeathCount"] = "0";
    d["totalWatchADCount"] = "0";
    d["total_bosskill_count"] = "0";
    d["inapp_purchase_count"] = "0";
    d["agree_day_privacy"] = "";
    d["count_nicknameChanged"] = "0";
    d["first_version"] = version;
    d["last_version"] = version;
    d["history_openid"] = "";
    for (const char* source :
         {"source_diamond", "source_gem", "source_box", "source_item", "source_material", "source_battle"})
        d[source] = "0";
    d["last_logined_date"] = tool::DateTimeToStr(loginDate);
    d["last_shop_date"] = tool::DateTimeToStr(shopDate);
    co_return d;
}

engine::Task<void> Save() {
    // After account deletion the cleared store must not be filled again, so this returns before
    // either part is written.
    if (userData::isAccountDeleted) co_return;
    Save_data_sys();
    Save_data_log();
    co_return;
}

void Save_data_sys() {
    Dict record;
    // Every entry is wrapped as a text Value, the one item kind that RecordProblem accepts at the
    // next load. The full record is rewritten, not just the changed keys.
    for (const auto& [key, text] : Record()) record[key] = Value(text);
    prefs::Set_data(kDataSys, keys::DIC_STRING_STRING, Value(std::move(record)));
}

void Save_data_log() {
    List lines(userData::data_log.begin(), userData::data_log.end());
    prefs::Set_data(kDataLog, keys::LIST_STRING, Value(std::move(lines)));
}

// --- accessors ---

std::string language() {
    const std::string& code = At("language");
    auto offered = configs::languages_supported();
    // A code outside the supported list is answered with "en", but the stored code stays, so it
    // takes effect again if that language is offered later.
    return std::find(offered.begin(), offered.end(), code) != offered.end() ? code : std::string("en");
}
void language(const std::string& code) {
    Put("language", code);
}

bool isSfx() {
    // A failure here must not silence the game: it is reported (the crash reporter picks up
    // "Unhandled exception" error lines) and the sound stays off.
    try {
        return IsOn(Ensure("is_sfx", "t"));
    } catch (const std::exception& e) {
        engine::LogError(std::string("Unhandled exception in userData_sys.isSfx: ") + e.what());
        return false;
    }
}
void isSfx(bool on) {
    Put("is_sfx", FlagText(on));
}

// This flag and the next four use At, so reading one before the record is loaded throws instead of
// reporting a setting nobody chose.
bool isBgm() {
    return IsOn(At("is_bgm"));
}
void isBgm(bool on) {
    Put("is_bgm", FlagText(on));
}
bool isVsync() {
    return IsOn(At("is_vsync"));
}
void isVsync(bool on) {
    Put("is_vsync", FlagText(on));
}
bool isFullScreen() {
    return IsOn(At("is_full_screen"));
}
void isFullScreen(bool on) {
    Put("is_full_screen", FlagText(on));
}
bool isTip() {
    return IsOn(At("is_tip"));
}
void isTip(bool on) {
    Put("is_tip", FlagText(on));
}
bool isNeverSleep() {
    return IsOn(At("never_sleep"));
}
void isNeverSleep(bool on) {
    Put("never_sleep", FlagText(on));
}

// The next three switches may be missing from a stored record; the first read then adds them as
// off.
bool isHomeBtn() {
    return IsOn(Ensure("is_home_btn", "f"));
}
void isHomeBtn(bool on) {
    Put("is_home_btn", FlagText(on));
}
bool isGridBtn() {
    return IsOn(Ensure("is_grid_btn", "f"));
}
void isGridBtn(bool on) {
    Put("is_grid_btn", FlagText(on));
}
bool isMinimap() {
    return IsOn(Ensure("is_minimap", "f"));
}
void isMinimap(bool on) {
    Put("is_minimap", FlagText(on));
}

// Without an entry this counts as on, the opposite default to the three switches above.
bool isShow_adStamp() {
    return IsOn(Ensure(std::string(keys::IS_SHOW_AD_STAMP), "t"));
}
void isShow_adStamp(bool on) {
    Put(std::string(keys::IS_SHOW_AD_STAMP), FlagText(on));
}

// These four counters read 0 when their key is missing, and the key appears only once the setter
// has run. Setters store the number as given, so adding to a count means reading it first.
int playtime() {
    return IntOrZero("playtime");
}
void playtime(int seconds) {
    Put("playtime", tool::StrN(seconds));
}
int totalWatchADCount() {
    return IntOrZero("totalWatchADCount");
}
void totalWatchADCount(int count) {
    Put("totalWatchADCount", tool::StrN(count));
}
int count_nicknameChanged() {
    return IntOrZero("count_nicknameChanged");
}
void count_nicknameChanged(int count) {
    Put("count_nicknameChanged", tool::StrN(count));
}
int countInfiniteFailRewardDaily() {
    return IntOrZero(std::string(keys::COUNT_INFINITE_FAIL_REWARD_DAILY));
}
void countInfiniteFailRewardDaily(int count) {
    Put(std::string(keys::COUNT_INFINITE_FAIL_REWARD_DAILY), tool::StrN(count));
}

// These four counters rely on the "0" entries made by Get_default; a record without the key throws
// instead of reading 0.
int inappPurchaseCount() {
    return tool::ToInt(At("inapp_purchase_count"));
}
void inappPurchaseCount(int count) {
    Put("inapp_purchase_count", tool::StrN(count));
}
int totalKillCount() {
    return tool::ToInt(At("total_kill_count"));
}
void totalKillCount(int count) {
    Put("total_kill_count", tool::StrN(count));
}
int totalDeathCount() {
    return tool::ToInt(At("totalDeathCount"));
}
void totalDeathCount(int count) {
    Put("totalDeathCount", tool::StrN(count));
}
int totalBossKillCount() {
    return tool::ToInt(At("total_bosskill_count"));
}
void totalBossKillCount(int count) {
    Put("total_bosskill_count", tool::StrN(count));
}

// Returned by value, so the caller's text stays valid when the record is replaced or the entry
// rewritten.
std::string account_type() {
    return At("account_type");
}
void account_type(const std::string& type) {
    Put("account_type", type);
}
std::string account_email() {
    return At("account_email");
}
void account_email(const std::string& email) {
    Put("account_email", email);
}

std::vector<std::string> openid_history() {
    const std::string& text = At("history_openid");
    std::vector<std::string> ids;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        ids.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The part after the last comma has no separator behind it and is added here: "a,b" gives "a"
    // in the loop and "b" now. An empty history therefore yields one empty id, not an empty list.
    ids.push_back(text.substr(start));
    return ids;
}

float first_version() {
    return VersionNumber("first_version");
}
float last_version() {
    return VersionNumber("last_version");
}

}  // namespace qm::userData_sys
