/*
 * Turns typed values into text for the key-value store and back. Set_data has Encode write
 * "tag|payload", and Save_string packs that text and stores it behind a marker; Get_data runs the
 * same path backwards through Load_string and Decode. The tag both checks a value on writing and
 * decides its types on reading, so a change to one direction needs its counterpart in the other.
 * The engine's storage must be open before any call that touches the store.
 */
#include "core/prefs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/ValueJson.h"
#include "core/compressor.h"
#include "core/tool.h"
#include "engine/format/JsonWriter.h"
#include "engine/storage/Storage.h"

namespace qm::prefs {
namespace {

// Encode and Decode accept just these tags. Keep the size equal to the number of entries: with too
// few, the rest would be empty views, and an empty tag would count as known.
constexpr std::array<std::string_view, 30> kTags = {
    "dic_int_int",
    "dic_int_list_int",
    "dic_int_dic_string_int",
    "dic_string_int",
    "dic_string_float",
    "dic_string_string",
    "dic_string_list_int",
    "dic_string_dic_int_int",
    "dic_string_dic_string_string",
    "dic_int_dic_string_object",
    "dic_string_dic_int_dic_string_object",
    "dic_string_dic_int_dic_string_float",
    "dic_string_dic_int_dic_string_int",
    "dic_string_dic_int_dic_string_string",
    "dic_string_dic_int_list_int",
    "dic_string_dic_string_object",
    "dic_int_dic_string_list_int",
    "dic_int_dic_string_dic_string_int",
    "dic_int_dic_string_dic_string_float",
    "list_int",
    "list_bool",
    "list_string",
    "list_datetime",
    "que_string",
    "bool",
    "datetime",
    "string",
    "int",
    "float",
    "long",
};

// Marks packed values, so that Load_string can tell them from plain typed text. Changing it would
// make the values already stored look unpacked.
constexpr std::string_view kPacked = "com#";

// Looks the storage up on every call instead of keeping a reference, so the result follows
// whichever storage is current.
engine::KeyValueStore& Store() {
    engine::Storage* s = engine::Storage::Current();
    if (!s) throw std::logic_error("the key-value store is not open");
    return s->prefs();
}

// A shape: the tag's words from a position on.
struct Shape {
    // The words are views into the tag, so the tag's text must outlive the shape.
    std::vector<std::string_view> words;
    size_t at = 0;
    // Past the last word this gives an empty view, which matches no shape and ends in the error
    // branch of the reader or writer.
    std::string_view word() const { return at < words.size() ? words[at] : std::string_view{}; }
    // Returns a moved copy and leaves this shape alone, so every element of a list starts from the
    // same word.
    Shape next(size_t n = 1) const { return {words, at + n}; }
};

Shape ShapeOf(std::string_view tag) {
    Shape s;
    size_t start = 0;
    // Using <= keeps an empty last word. For "list_int" the start goes 0, 5, 9: two words are
    // added, and 9 is past the size of 8.
    while (start <= tag.size()) {
        size_t u = tag.find('_', start);
        if (u == std::string_view::npos) u = tag.size();
        s.words.push_back(tag.substr(start, u - start));
        start = u + 1;
    }
    return s;
}

[[noreturn]] void Unfit(const std::string& what) {
    throw ReadError("the stored value does not fit its tag: " + what);
}

// The whole text must be a number: "12a", "1.0", " 1" and "+1" fail, as does a value beyond 64
// bits. On failure out is not assigned, so callers must test the result before reading it.
bool StrictInt(std::string_view text, int64_t& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

bool StrictFloat(std::string_view text, float& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

Value ReadShape(const engine::LiteralJson& j, const Shape& s);

// Used where the tag says "object" and so gives no type; the JSON kind decides at every depth.
Value ReadObjectValue(const engine::LiteralJson& j) {
    switch (j.kind()) {
        case engine::LiteralJson::Kind::Null:
            return Value();
        case engine::LiteralJson::Kind::Bool:
            return Value(j.boolean());
        case engine::LiteralJson::Kind::String:
            return Value(j.text());
        case engine::LiteralJson::Kind::Number: {
            int64_t i;
            if (StrictInt(j.text(), i)) return Value(i);
            // Stays 0 when the number does not fit a float, such as 1e50, because the result of
            // StrictFloat is not tested.
            float f = 0;
            StrictFloat(j.text(), f);
            return Value(f);
        }
        case engine::LiteralJson::Kind::Array: {
            List l;
            for (const auto& e : j.items()) l.push_back(ReadObjectValue(e));
            return Value(std::move(l));
        }
        case engine::LiteralJson::Kind::Object: {
            Dict d;
            for (size_t i = 0; i < j.size(); ++i) d[j.keyAt(i)] = ReadObjectValue(j.at(i));
            return Value(std::move(d));
        }
    }
    return Value();
}

// Consumes one word of the tag per level. For dic_string_list_int and {"a":[1,2]}, "dic" reads the
// map, "list" the array under "a", and "int" each element.
Value ReadShape(const engine::LiteralJson& j, const Shape& s) {
    std::string_view w = s.word();
    if (w == "int") {
        int64_t v;
        // The order of the tests matters: v has no value until StrictInt succeeds. The range test
        // keeps the cast to int exact, so 2147483648 is refused.
        if (!j.IsNumber() || !StrictInt(j.text(), v) || v < INT32_MIN || v > INT32_MAX) Unfit("an integer");
        return Value(static_cast<int>(v));
    }
    if (w == "long") {
        int64_t v;
        if (!j.IsNumber() || !StrictInt(j.text(), v)) Unfit("a long integer");
        return Value(v);
    }
    if (w == "float") {
        float f;
        if (!j.IsNumber() || !StrictFloat(j.text(), f)) Unfit("a number");
        return Value(f);
    }
    if (w == "bool") {
        if (!j.IsBool()) Unfit("true or false");
        return Value(j.boolean());
    }
    if (w == "string") {
        if (!j.IsString()) Unfit("a text");
        return Value(j.text());
    }
    if (w == "datetime") {
        if (!j.IsString()) Unfit("an instant");
        auto t = DateTime::Parse14(j.text());
        if (!t) Unfit("an instant as yyyyMMddHHmmss");
        return Value(*t);
    }
    if (w == "object") return ReadObjectValue(j);
    if (w == "list" || w == "que") {
        if (!j.IsArray()) Unfit("a list");
        List l;
        for (const auto& e : j.items()) l.push_back(ReadShape(e, s.next()));
        return Value(std::move(l));
    }
    if (w == "dic") {
        if (!j.IsObject()) Unfit("a map");
        // Skips "dic" and the key type, leaving the value's shape.
        Shape inner = s.next(2);
        if (s.next().word() == "int") {
            IntDict d;
            for (size_t i = 0; i < j.size(); ++i) {
                int64_t k;
                // JSON keys are texts, so an integer key has to be parsed from one.
                if (!StrictInt(j.keyAt(i), k) || k < INT32_MIN || k > INT32_MAX)
                    Unfit("a map keyed by integers");
                d[static_cast<int>(k)] = ReadShape(j.at(i), inner);
            }
            return Value(std::move(d));
        }
        Dict d;
        for (size_t i = 0; i < j.size(); ++i) d[j.keyAt(i)] = ReadShape(j.at(i), inner);
        return Value(std::move(d));
    }
    Unfit("a shape named '" + std::string(w) + "'");
}

// --- writing ---

[[noreturn]] void WrongShape(const std::string& what) {
    throw WriteError("the value does not have the shape " + what);
}

// Mirrors ReadShape word for word and checks each kind before taking the value. An error halfway
// leaves only the caller's local writer incomplete; nothing has been stored by then.
void WriteShape(engine::JsonWriter& w, const Value& v, const Shape& s) {
    std::string_view word = s.word();
    if (word == "int") {
        if (!v.is(Value::Kind::Int)) WrongShape("int");
        w.Int(v.AsInt());
    } else if (word == "long") {
        // An Int is accepted for "long"; "int" and "float" take only their own kind.
        if (!v.is(Value::Kind::Long) && !v.is(Value::Kind::Int)) WrongShape("long");
        w.Int(v.AsLong());
    } else if (word == "float") {
        if (!v.is(Value::Kind::Float)) WrongShape("float");
        w.Float(v.AsFloat());
    } else if (word == "bool") {
        if (!v.is(Value::Kind::Bool)) WrongShape("bool");
        w.Bool(v.AsBool());
    } else if (word == "string") {
        if (!v.is(Value::Kind::String)) WrongShape("string");
        w.String(v.AsString());
    } else if (word == "datetime") {
        if (!v.is(Value::Kind::Instant)) WrongShape("datetime");
        w.String(v.AsDateTime().ToString14());
    } else if (word == "object") {
        WriteValueJson(w, v, SameText);
    } else if (word == "list" || word == "que") {
        if (!v.is(Value::Kind::Array)) WrongShape("list");
        w.BeginArray();
        for (const auto& e : v.AsList()) WriteShape(w, e, s.next());
        w.EndArray();
    } else if (word == "dic") {
        Shape inner = s.next(2);
        w.BeginObject();
        if (s.next().word() == "int") {
            if (!v.is(Value::Kind::IdMap)) WrongShape("map keyed by integers");
            for (const auto& [k, e] : v.AsIntDict()) {
                // The cast picks the integer form of the key, which ReadShape parses back.
                w.Key(static_cast<int64_t>(k));
                WriteShape(w, e, inner);
            }
        } else {
            if (!v.is(Value::Kind::Record)) WrongShape("map keyed by texts");
            for (const auto& [k, e] : v.AsDict()) {
                w.Key(k);
                WriteShape(w, e, inner);
            }
        }
        w.EndObject();
    } else {
        WrongShape(std::string(word));
    }
}

// Three lone types are written as bare text and not as JSON, and ReadPayload must handle the same
// three before it parses. Lone numbers go through the JSON writer.
std::string Payload(std::string_view tag, const Value& data) {
    if (tag == "datetime") {
        if (!data.is(Value::Kind::Instant)) WrongShape(std::string(tag));
        return data.AsDateTime().ToString14();
    }
    if (tag == "bool") {
        if (!data.is(Value::Kind::Bool)) WrongShape("bool");
        return data.AsBool() ? "T" : "F";
    }
    if (tag == "string") {
        // Stored as the text itself, so that it reads back unchanged.
        if (!data.is(Value::Kind::String)) WrongShape("string");
        return data.AsString();
    }
    engine::JsonWriter w;
    WriteShape(w, data, ShapeOf(tag));
    return w.text();
}

Value ReadPayload(std::string_view tag, std::string_view payload) {
    if (tag == "int") return Value(tool::ToInt(payload));
    if (tag == "long") {
        int64_t v;
        if (!StrictInt(payload, v)) throw ReadError("a long value is not a whole number");
        return Value(v);
    }
    if (tag == "float") {
        float x = tool::ToFloat(payload);
        // Rounds down, not to nearest: 1.239 gives 1.23, and -1.231 gives -1.24.
        float cut = std::floor(x * 100.0f) * 0.01f;
        return Value(cut);
    }
    // Anything except "T" reads as false, without an error.
    if (tag == "bool") return Value(payload == "T");
    if (tag == "datetime") {
        auto t = DateTime::Parse14(payload);
        if (!t) throw ReadError("an instant is not written as yyyyMMddHHmmss");
        return Value(*t);
    }
    if (tag == "string") return Value(std::string(payload));
    std::string error;
    auto doc = engine::LiteralJson::Parse(payload, &error);
    if (!doc) throw ReadError("the payload is not JSON: " + error);
    // Item records are typed by field name, so "hp": 5 becomes a float here, whereas ReadShape
    // would make it a 64-bit integer.
    if (tag == "dic_string_dic_string_object") {
        if (!doc->IsObject()) Unfit("a map of records");
        Dict out;
        for (size_t i = 0; i < doc->size(); ++i) out[doc->keyAt(i)] = RetypeItemRecord(doc->at(i));
        return Value(std::move(out));
    }
    if (tag == "dic_string_dic_int_dic_string_object") {
        if (!doc->IsObject()) Unfit("a map of id maps");
        Dict out;
        for (size_t i = 0; i < doc->size(); ++i) {
            const auto& byId = doc->at(i);
            if (!byId.IsObject()) Unfit("an id map of records");
            IntDict ids;
            for (size_t k = 0; k < byId.size(); ++k) {
                int64_t id;
                if (!StrictInt(byId.keyAt(k), id)) Unfit("a map keyed by integers");
                // The two keys passed along serve only the log line for "equipped".
                ids[static_cast<int>(id)] = RetypeItemRecord(byId.at(k), doc->keyAt(i), byId.keyAt(k));
            }
            out[doc->keyAt(i)] = Value(std::move(ids));
        }
        return Value(std::move(out));
    }
    return ReadShape(*doc, ShapeOf(tag));
}

bool Contains(std::string_view key, std::string_view part) {
    return key.find(part) != std::string_view::npos;
}

}  // namespace

bool IsKnownTag(std::string_view tag) {
    return std::find(kTags.begin(), kTags.end(), tag) != kTags.end();
}

// An unknown tag is an error when writing, so no value is stored that Decode would not recognise.
// A list of 1 and 2 becomes "list_int|[1,2]".
std::string Encode(std::string_view dataType, const Value& data) {
    if (!IsKnownTag(dataType)) throw WriteError("no typed value has the tag '" + std::string(dataType) + "'");
    return std::string(dataType) + "|" + Payload(dataType, data);
}

std::optional<Value> Decode(std::string_view typedText) {
    // Splits at the first bar. No tag contains one, so a text payload may hold further bars.
    size_t bar = typedText.find('|');
    if (bar == std::string_view::npos) throw ReadError("a typed value holds no '|'");
    std::string_view tag = typedText.substr(0, bar), payload = typedText.substr(bar + 1);
    if (!IsKnownTag(tag)) {
        // Reading is milder than writing: an unknown tag is logged and gives no value, which
        // Get_data's caller cannot tell from a missing key.
        tool::tshow("$ There is no keys for save pref file : " + std::string(tag));
        return std::nullopt;
    }
    return ReadPayload(tag, payload);
}

void Set_data(const std::string& key, std::string_view dataType, const Value& data) {
    // Encoding comes first, so a value that does not fit its tag throws and leaves the old entry
    // in place.
    Save_string(key, Encode(dataType, data));
}

void Save_string(const std::string& key, const std::string& typedText) {
    // A deleted account's store stays empty until the game closes.
    if (isAccountDeleted) {
        tool::tshow("PREFS : " + key + " : the account was deleted; nothing is written");
        return;
    }
    Store().Set(key, std::string(kPacked) + compressor::CompressString(typedText));
}

std::optional<std::string> Load_string(const std::string& key) {
    auto stored = Store().Get(key);
    if (!stored) return std::nullopt;
    std::string_view text = *stored;
    // Text without the marker is returned as it stands. Taking the first four characters also
    // works for shorter text, because substr stops at the end.
    if (text.substr(0, kPacked.size()) != kPacked) return std::string(text);
    try {
        return compressor::DecompressString(text.substr(kPacked.size()));
    } catch (const std::exception& e) {
        // Turns every unpacking failure into a ReadError that names the key, so callers need to
        // handle one type.
        throw ReadError("the stored value of '" + key + "' does not unpack: " + e.what());
    }
}

std::optional<Value> Get_data(const std::string& key) {
    // Stays outside the try block because Load_string already names the key in its unpacking
    // error.
    auto typed = Load_string(key);
    if (!typed) return std::nullopt;
    try {
        return Decode(*typed);
    } catch (const ReadError& e) {
        throw ReadError("'" + key + "': " + e.what());
    }
}

Value Get_dicString_dicString_object(const std::string& key) {
    tool::tshow("PREFS KEY : " + key);
    auto v = Get_data(key);
    // A missing key gives an empty map, so callers can iterate without a test. A value that cannot
    // be read still throws.
    if (!v) return Value(Dict{});
    return *v;
}

Value Get_dicString_dicInt_dicString_object(const std::string& key) {
    auto v = Get_data(key);
    if (!v) return Value(Dict{});
    return *v;
}

bool Is(const std::string& key) {
    // Tests presence only; reading the value may still fail.
    return Store().Has(key);
}
void Del(const std::string& key) {
    // Works after an account deletion too, since only saving looks at isAccountDeleted.
    Store().Delete(key);
}

// Empty texts, lists and maps count as null, but 0 and false do not.
bool isNull(const std::optional<Value>& data) {
    if (!data || data->isNull()) return true;
    switch (data->kind()) {
        case Value::Kind::String:
            return data->AsString().empty();
        case Value::Kind::Array:
            return data->AsList().empty();
        case Value::Kind::Record:
            return data->AsDict().empty();
        case Value::Kind::IdMap:
            return data->AsIntDict().empty();
        default:
            return false;
    }
}

// Turns each value into text first and then types it by its field name, so the JSON kind does not
// matter. Exact names are tested before partial ones.
Value RetypeItemRecord(const engine::LiteralJson& record, std::string_view category, std::string_view id) {
    if (!record.IsObject()) throw ReadError("an item record is not a JSON object");
    Dict out;
    for (size_t i = 0; i < record.size(); ++i) {
        const std::string& key = record.keyAt(i);
        const engine::LiteralJson& v = record.at(i);
        if (v.IsArray() || v.IsObject()) throw ReadError("the item value '" + key + "' is not a plain value");
        std::string text = v.CellText();
        if (key == "id" || key == "grade_id" || key == "level_id" || key == "part_count" ||
            key == "bullet_count" || key == "stone_id") {
            out[key] = Value(tool::ToInt(text));
        } else if (key == "type" || key == "stat_type" || key == "level_reward_type") {
            out[key] = Value(text);
        } else if (key == "equipped") {
            std::string lower;
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values. "True" and "TRUE" are both accepted.
            for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != "true" && lower != "false")
                throw ReadError("'equipped' holds '" + text + "', not a boolean");
            if (!category.empty())
                tool::tshow("::: equipped : " + text + "     type : " + std::string(category) +
                            "   id : " + std::string(id));
            out[key] = Value(lower == "true");
        } else if (Contains(key, "buff_type")) {
            out[key] = Value(text);
        } else if (Contains(key, "buff_id") || Contains(key, "part_slot")) {
            // Partial matches cover numbered fields such as buff_id_1.
            out[key] = Value(tool::ToInt(text));
        } else {
            // Every unlisted field becomes a float, so a new text or integer field needs a branch
            // above.
            out[key] = Value(tool::ToFloat(text));
        }
    }
    return Value(std::move(out));
}

}  // namespace qm::prefs
