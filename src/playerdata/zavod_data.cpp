/*
 * Moves the player's save groups between the userData containers and the texts kept in the
 * backend's storage. On the way out getSaveData writes a container as JSON, Pack compresses it and
 * Save sends the result. On the way in Fetch gets the stored text, and Apply runs Decompress and
 * Set_loadData on it, turning what they throw into Read::Damaged. The readers fill a local
 * container and throw on a misfit, so Set_loadData assigns only a value that was read in full. The
 * two item texts are shared: loading fills them and saving reuses them.
 */
#include "playerdata/zavod_data.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "backend/zavod.h"
#include "core/ValueJson.h"
#include "core/compressor.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/format/JsonWriter.h"
#include "engine/format/LiteralJson.h"
#include "playerdata/ItemStoreText.h"
#include "playerdata/SaveText.h"
#include "playerdata/zavod_data_convert_myItems.h"
#include "playerdata/zavod_data_convert_player_stats.h"

namespace qm::zavod_data {
namespace {

using engine::JsonWriter;
using engine::LiteralJson;

// Cloud values belong to their account alone.
constexpr bool kPrivate = true;

void WriteRecord(JsonWriter& w, const Dict& record) {
    w.BeginObject();
    for (const auto& [k, e] : record) {
        w.Key(k);
        WriteValueJson(w, e, SameText);
    }
    w.EndObject();
}

// The save texts of the two item stores, kept between saves so that a save writes again
// only the items that changed.
ItemStoreText myItemsText, myItemsTempText;
const engine::StartValues startValues{myItemsText, myItemsTempText};

std::string AcquiredJson() {
    JsonWriter w;
    w.BeginObject();
    for (const auto& [kind, record] : userData::data_acquiredItems) {
        w.Key(kind);
        WriteRecord(w, record);
    }
    w.EndObject();
    return w.text();
}

// --- reading a save JSON into a container (throws before anything is replaced) ---

[[noreturn]] void Unfit(const std::string& key, const std::string& what) {
    // The message reads as one sentence in the log: for the key "quest" and "an object" it is: the
    // saved "quest" is not an object. Callers rely on this never returning and go on as if their
    // check had held.
    throw std::runtime_error("the saved \"" + key + "\" is not " + what);
}

LiteralJson ParseJson(const std::string& key, const std::string& text) {
    std::string error;
    auto doc = LiteralJson::Parse(text, &error);
    if (!doc) Unfit(key, "JSON: " + error);
    // doc holds a value here, because Unfit does not return.
    return std::move(*doc);
}

// The whole text must be the number: "12.5", "7 ", "+7" and the empty text are refused, because
// from_chars fails or stops before the end. 2147483648 parses into the 64-bit v and is then
// refused by the range check, so the cast below loses nothing. Object keys go through the same
// rule as values.
int Int32(const std::string& key, std::string_view text) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size() || v < INT32_MIN || v > INT32_MAX)
        Unfit(key, "made of 32-bit integers ('" + std::string(text) + "')");
    return static_cast<int>(v);
}

// The number is read from its text by the rule of Int32, so one with a fraction is refused rather
// than rounded.
int IntOf(const std::string& key, const LiteralJson& j) {
    if (!j.IsNumber()) Unfit(key, "made of integers");
    return Int32(key, j.text());
}

// Hands back the reference it was given, so the check can stand inside an expression; the document
// that owns j must outlive the result.
const LiteralJson& Object(const std::string& key, const LiteralJson& j) {
    if (!j.IsObject()) Unfit(key, "an object");
    return j;
}

userData::IntRecord ReadIntRecord(const std::string& key, const std::string& text) {
    LiteralJson doc = ParseJson(key, text);
    Object(key, doc);
    userData::IntRecord out;
    for (size_t i = 0; i < doc.size(); ++i) out[doc.keyAt(i)] = IntOf(key, doc.at(i));
    return out;
}

std::vector<int> ReadIntList(const std::string& key, const LiteralJson& j) {
    if (!j.IsArray()) Unfit(key, "a list of integers");
    std::vector<int> out;
    out.reserve(j.size());
    for (const auto& e : j.items()) out.push_back(IntOf(key, e));
    return out;
}

// Two levels of objects over lists: {"unit":{"0":[3,5]}} gives out["unit"][0] = {3, 5}. The inner
// keys must be integers by the rule of Int32.
userData::DeckRecord ReadDecks(const std::string& key, const std::string& text) {
    LiteralJson doc = ParseJson(key, text);
    Object(key, doc);
    userData::DeckRecord out;
    for (size_t i = 0; i < doc.size(); ++i) {
        const LiteralJson& decks = Object(key, doc.at(i));
        // Taking the entry before its decks are read keeps a kind without decks, such as
        // {"unit":{}}, as an empty entry. The reference is used only until the next kind is added.
        auto& kind = out[doc.keyAt(i)];
        for (size_t d = 0; d < decks.size(); ++d)
            kind[Int32(key, decks.keyAt(d))] = ReadIntList(key, decks.at(d));
    }
    return out;
}

userData::TextRecord ReadTextRecord(const std::string& key, const std::string& text) {
    LiteralJson doc = ParseJson(key, text);
    Object(key, doc);
    userData::TextRecord out;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (!doc.at(i).IsString()) Unfit(key, "made of texts");
        out[doc.keyAt(i)] = doc.at(i).text();
    }
    return out;
}

// The ids are texts in JSON and become ints here: {"3":1} gives out[3] = 1. "3" and "03" are the
// same id, and the later one sets the value.
tsl::ordered_map<int, int> ReadIdInts(const std::string& key, const std::string& text) {
    LiteralJson doc = ParseJson(key, text);
    Object(key, doc);
    tsl::ordered_map<int, int> out;
    for (size_t i = 0; i < doc.size(); ++i) out[Int32(key, doc.keyAt(i))] = IntOf(key, doc.at(i));
    return out;
}

// An empty error is logged as "null"; Fetch also passes this text on in its Failed result.
std::string MessageOf(const services::Answer& a) {
    return a.error.empty() ? "null" : a.error;
}

}  // namespace

std::string RecordJson(const Dict& record) {
    JsonWriter w;
    WriteRecord(w, record);
    return w.text();
}

// Writes the container as it stands at the moment of the call. "log" and "backup" only go out:
// Set_loadData has no branch for either.
std::string getSaveData(const std::string& key) {
    using namespace userData;
    // The statistics are written with their full keys first and the finished text is then coded,
    // so {"exp":5} becomes {"EX":5}.
    if (key == "player_stats")
        return zavod_data_convert_player_stats::Chg_toSave(JsonWriter::Write(data_player_stats));
    if (key == "tutorial_complete") return JsonWriter::Write(completed_tutorial_topics);
    if (key == "enhance") return JsonWriter::Write(data_enhance);
    if (key == "decks") return JsonWriter::Write(data_decks);
    // The item codes are applied as the JSON is written, and only the items changed since the
    // last save are written again.
    const auto& codes = zavod_data_convert_myItems::SaveTable();
    if (key == "my_items") return myItemsText.Build(data_myItems, &codes);
    if (key == "my_items_temp") return myItemsTempText.Build(data_myItems_temp, &codes);
    if (key == "time_stamps") return JsonWriter::Write(data_timeStamps);
    if (key == "quest") return JsonWriter::Write(data_quest);
    if (key == "log") return JsonWriter::Write(data_log);
    if (key == "backup") return JsonWriter::Write(getSaveDataFull());
    return "";
}

// A key outside the table still gives a text that starts with PREFIX, since Pack takes the empty
// JSON like any other.
std::string getSaveValue(const std::string& key) {
    return Pack(getSaveData(key));
}

std::string Pack(std::string_view saveJson) {
    return std::string(PREFIX) + compressor::CompressString(saveJson);
}

// Names and texts are matched by position alone: ten names before the "@" and ten texts after it,
// in the same order. An entry added to one list needs its partner at the same place in the other,
// or the entries after it would stand under the wrong names.
std::string getSaveDataFull() {
    using namespace userData;
    const std::string names = std::string(BACKUP_KEY_PLAYER_STATS) + "#" + std::string(BACKUP_KEY_DECKS) +
                              "#" + std::string(BACKUP_KEY_ENHANCE) + "#" + std::string(BACKUP_KEY_MY_ITEMS) +
                              "#" + std::string(BACKUP_KEY_TIME_STAMPS) + "#" +
                              std::string(BACKUP_KEY_ACQUIRED_ITEMS) + "#" + std::string(BACKUP_KEY_QUEST) +
                              "#" + std::string(BACKUP_KEY_SYS) + "#" + std::string(BACKUP_KEY_LOG) +
                              "#tutorial_complete";
    // The keys stay in full here: the statistics skip Chg_toSave and the items get no code table,
    // unlike the same groups in getSaveData.
    const std::string text = names + "@" + JsonWriter::Write(data_player_stats) + "#" +
                             JsonWriter::Write(data_decks) + "#" + JsonWriter::Write(data_enhance) + "#" +
                             SaveText::Whole(data_myItems, nullptr) + "#" +
                             JsonWriter::Write(data_timeStamps) + "#" + AcquiredJson() + "#" +
                             JsonWriter::Write(data_quest) + "#" + JsonWriter::Write(data_sys) + "#" +
                             JsonWriter::Write(data_log) + "#" + JsonWriter::Write(completed_tutorial_topics);
    tool::tshow(" Save data FULL Completed.");
    return text;
}

// The value is built before the request is made, so changes to the group after this call do not
// reach this save. The lambdas hold their own copies of key and value, because they can outlive
// the parameters.
engine::Task<bool> Save(std::string key) {
    tool::tshow("----------------------------------------- ZAVOD SAVE : " + key);
    std::string value = getSaveValue(key);
    return zavod::Call<bool>(
        "STORAGE SAVE " + key, zavod::Counter::Call,
        [key, value](services::Plugin& p, services::AnswerCallback cb) {
            p.Storage().Save(key, value, kPrivate, std::move(cb));
        },
        [key, value](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("%ZAVOD SAVED FAIL : " + MessageOf(a));
                return false;
            }
            tool::tshow("@ZAVOD SAVED : " + key + " : " + value);
            return true;
        },
        false);
}

// Sends the bare empty text, without PREFIX, because Fetch reads that as Absent; going through
// Pack would store a text that is not empty.
engine::Task<bool> Save_empty(std::string key) {
    tool::tshow("----------------------------------------- ZAVOD SAVE EMPTY : " + key);
    return zavod::Call<bool>(
        "STORAGE SAVE EMPTY " + key, zavod::Counter::Call,
        [key](services::Plugin& p, services::AnswerCallback cb) {
            p.Storage().Save(key, "", kPrivate, std::move(cb));
        },
        [key](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("%ZAVOD SAVED FAIL : " + MessageOf(a));
                return false;
            }
            tool::tshow("@ZAVOD SAVED : " + key);
            return true;
        },
        false);
}

// The result passed last to zavod::Call is Failed with "no backend client", so a missing client
// reads as a failed request and not as an empty key.
engine::Task<Stored> Fetch(std::string key) {
    tool::tshow("ZAVOD LOAD");
    return zavod::Call<Stored>(
        "STORAGE LOAD " + key, zavod::Counter::Call,
        [key](services::Plugin& p, services::AnswerCallback cb) { p.Storage().Load(key, std::move(cb)); },
        [key](const services::Answer& a) {
            // Failure is tested first, so that a lost request is not mistaken for a key with no
            // value; Keep_aside depends on the difference when it looks for a free name.
            if (!zavod::IsSuccess(a)) {
                tool::tshow("% ZAVOD LOADED FAIL : " + key + "    : " + MessageOf(a));
                return Stored{Read::Failed, "", MessageOf(a)};
            }
            // A success without a stored text is a key with no value.
            if (!a.values.is_object() || !a.values.contains("StorageValue") ||
                !a.values["StorageValue"].is_string())
                return Stored{Read::Absent, "", ""};
            std::string stored = a.values["StorageValue"].get<std::string>();
            if (stored.empty()) return Stored{Read::Absent, "", ""};
            // The text is handed on as stored, still packed; whether it can be read shows only in
            // Apply.
            return Stored{Read::Found, std::move(stored), ""};
        },
        Stored{Read::Failed, "", "no backend client"});
}

// Key and text are taken by value, because the coroutine is suspended at its requests while the
// caller's own strings may go away.
engine::Task<std::optional<std::string>> Keep_aside(std::string key, std::string stored) {
    // The first free name, or the one that holds this copy already (an earlier start kept it
    // and was closed before the notice): an earlier damaged copy is never written over, unless
    // every name is taken, when the last one takes the newest copy.
    std::string aside;
    for (int n = 0; n < kDamagedNames; ++n) {
        // For the key "quest" the names run from "quest_damaged" through "quest_damaged1" to
        // "quest_damaged99".
        aside = key + std::string(DAMAGED_SUFFIX) + (n == 0 ? "" : std::to_string(n));
        auto held = Fetch(aside);
        Stored there = co_await std::move(held);
        // Without an answer it is unknown whether the name is free, and writing there could
        // replace an earlier copy.
        if (there.read == Read::Failed) co_return std::nullopt;
        if (there.read == Read::Absent) break;
        if (there.text == stored) co_return aside;
        // On the last round, n = 99, the name holds another text; the loop then ends with aside
        // still set to it, and the save below writes there.
        if (n + 1 == kDamagedNames)
            engine::LogError("ZAVOD KEEP ASIDE : every name for a damaged copy of \"" + key +
                             "\" is taken; " + aside + " takes the newest");
    }
    tool::tshow("----------------------------------------- ZAVOD KEEP ASIDE : " + aside);
    // The text is sent as it came, not through Pack, so that a later start can find it again by
    // the comparison above.
    auto save = zavod::Call<bool>(
        "STORAGE SAVE " + aside, zavod::Counter::Call,
        [aside, stored](services::Plugin& p, services::AnswerCallback cb) {
            p.Storage().Save(aside, stored, kPrivate, std::move(cb));
        },
        [](const services::Answer& a) { return zavod::IsSuccess(a); }, false);
    if (!co_await std::move(save)) co_return std::nullopt;
    co_return aside;
}

Read Apply(const std::string& key, std::string_view stored, std::string& json, std::string& error) {
    try {
        json = Decompress(stored);
        // This test comes before Set_loadData, where an empty text would fail to parse and count
        // as damage.
        if (json.empty()) return Read::Absent;
        Set_loadData(key, json);
        return Read::Found;
    } catch (const std::exception& e) {
        // Decompress may have filled json before Set_loadData threw; clearing it keeps the caller
        // from taking an unapplied text for the loaded one.
        json.clear();
        error = e.what();
        return Read::Damaged;
    }
}

// Failed, absent and damaged values all give "", so a caller that must tell them apart has to use
// Fetch and Apply itself.
engine::Task<std::string> Load(std::string key) {
    auto fetch = Fetch(key);
    Stored f = co_await std::move(fetch);
    if (f.read != Read::Found) co_return "";
    std::string json, error;
    if (Apply(key, f.text, json, error) == Read::Damaged) {
        engine::LogError("ZAVOD LOAD : the cloud value of \"" + key + "\" is damaged: " + error);
        co_return "";
    }
    tool::tshow("@ZAVOD LOADED : " + key + " : " + json);
    co_return json;
}

// Takes the key itself away, where Save_empty leaves it holding the empty text.
engine::Task<bool> Remove(std::string key) {
    return zavod::Call<bool>(
        "STORAGE DELETE " + key, zavod::Counter::Call,
        [key](services::Plugin& p, services::AnswerCallback cb) { p.Storage().Delete(key, std::move(cb)); },
        [key](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                engine::LogInfo("%REMOVE FAIL");
                return false;
            }
            tool::tshow("@REMOVE SUCCESS STORAGE : " + key);
            return true;
        },
        false);
}

// substr stops at the end of a shorter text, so one under five characters, the empty one included,
// compares unequal and comes back unchanged: "{}" gives "{}".
std::string Decompress(std::string_view str) {
    if (str.substr(0, PREFIX.size()) != PREFIX) return std::string(str);
    return compressor::DecompressString(str.substr(PREFIX.size()));
}

// Expects full record keys, which is why Set_loadData runs Chg_toLoad first. A record at
// {"unit":{"12":...}} ends up in out["unit"][12].
userData::ItemStore ChgMyItemDic(const std::string& loadedData) {
    const std::string key = "my_items";
    LiteralJson doc = ParseJson(key, loadedData);
    Object(key, doc);
    userData::ItemStore out;
    for (size_t c = 0; c < doc.size(); ++c) {
        const LiteralJson& byId = Object(key, doc.at(c));
        auto& category = out[doc.keyAt(c)];
        for (size_t i = 0; i < byId.size(); ++i) {
            // The item rule gets the category and the id text along with the record. The result is
            // local to this round, so its Dict can be moved into the store.
            Value record = prefs::RetypeItemRecord(byId.at(i), doc.keyAt(c), byId.keyAt(i));
            category[Int32(key, byId.keyAt(i))] = std::move(record.AsDict());
        }
    }
    return out;
}

void Set_loadData(std::string key, const std::string& json) {
    // "quest_force" and "quest" load the same group. The search starts over after each cut of six
    // characters, and the key gets shorter each time, so the loop ends.
    for (size_t at; (at = key.find("_force")) != std::string::npos;) key.erase(at, 6);
    using namespace userData;
    if (key == "player_stats") {
        // The codes are turned back in the raw text before it is parsed; a text that already has
        // the full keys holds no codes to replace.
        data_player_stats = ReadIntRecord(key, zavod_data_convert_player_stats::Chg_toLoad(json));
    } else if (key == "tutorial_complete") {
        completed_tutorial_topics = ReadIntList(key, ParseJson(key, json));
    } else if (key == "enhance") {
        data_enhance = ReadIntRecord(key, json);
    } else if (key == "decks") {
        data_decks = ReadDecks(key, json);
    } else if (key == "my_items") {
        data_myItems = ChgMyItemDic(zavod_data_convert_myItems::Chg_toLoad(json));
        // The item texts are written once now, while the game loads, so that the first save
        // of the store in play writes only what changed since.
        myItemsText.Build(data_myItems, &zavod_data_convert_myItems::SaveTable());
    } else if (key == "my_items_temp") {
        data_myItems_temp = ChgMyItemDic(zavod_data_convert_myItems::Chg_toLoad(json));
        // This store has a text object of its own, so building it leaves the pieces kept for
        // data_myItems alone.
        myItemsTempText.Build(data_myItems_temp, &zavod_data_convert_myItems::SaveTable());
    } else if (key == "time_stamps") {
        data_timeStamps = ReadTextRecord(key, json);
    } else if (key == "quest") {
        data_quest = ReadIdInts(key, json);
    } else {
        engine::LogError("Load Data Error : " + key);
    }
    tool::tshow(" Load data Completed.");
}

}  // namespace qm::zavod_data
