#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Compact JSON text (no white space) written in the order the caller gives, so a
// container's order is the text's order. Single-precision floats are written in the
// shortest form that reads back to the same float (0.52f is "0.52", not
// "0.5199999809265137"), doubles in the shortest form that reads back to the same double.
// Read such a float back as a float (std::from_chars into a float, from LiteralJson's text),
// not through a double: for a few values (7.038531e-26) rounding first to double and then to
// float lands on the neighbouring float.
// Integer map keys become their decimal text. Strings keep their UTF-8 as it is; quotes,
// backslashes and control characters are escaped, and bytes that are not UTF-8 are written
// as U+FFFD, so the text is always valid JSON. Not-a-number and infinities are written as
// null.
//
// Either step by step (BeginObject, Key, Int, ..., EndObject) or in one call for values and
// standard containers: JsonWriter::Write(std::map<int, std::vector<float>>{...}).
namespace engine {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the current object.
    JsonWriter& Key(std::string_view name);
    JsonWriter& Key(int64_t id);  // written as its decimal text

    JsonWriter& Null();
    JsonWriter& Bool(bool v);
    JsonWriter& Int(int64_t v);
    JsonWriter& UInt(uint64_t v);
    JsonWriter& Float(float v);
    JsonWriter& Double(double v);
    JsonWriter& String(std::string_view v);
    // A parsed document, in its own order (use ordered_json to keep the order it was read in).
    JsonWriter& Json(const nlohmann::ordered_json& v);
    JsonWriter& Json(const nlohmann::json& v);

    // Any of: bool, integers, float, double, strings, nlohmann values, sequences (vector,
    // deque, list, array...: JSON arrays) and maps with text or integer keys (std::map,
    // tsl::ordered_map...: JSON objects in the map's iteration order), nested freely.
    template <class T>
    JsonWriter& Value(const T& v);

    // The text so far; complete once every container has been ended.
    const std::string& text() const { return out_; }
    bool complete() const { return stack_.empty() && wroteRoot_; }

    template <class T>
    static std::string Write(const T& v) {
        JsonWriter w;
        w.Value(v);
        assert(w.complete());
        return w.out_;
    }

    // Shortest round-trip text of a number (as JSON numbers are written; "null" for NaN and
    // infinities).
    static std::string ShortestText(float v);
    static std::string ShortestText(double v);

  private:
    enum class Frame : uint8_t { ObjectKey, ObjectValue, Array };
    void BeforeValue();
    void Quoted(std::string_view s);
    template <class J>
    void WriteDocument(const J& v);

    std::string out_;
    std::vector<Frame> stack_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool wroteRoot_ = false;
};

namespace detail {
template <class T>
concept JsonText = std::is_convertible_v<const T&, std::string_view>;
template <class T>
concept JsonMap = requires(const T& m) {
    typename T::key_type;
    typename T::mapped_type;
    m.begin()->first;
    m.begin()->second;
};
template <class T>
concept JsonSequence = !JsonText<T> && !JsonMap<T> && requires(const T& s) {
    s.begin();
    s.end();
};
}  // namespace detail

template <class T>
JsonWriter& JsonWriter::Value(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return Bool(v);
    } else if constexpr (std::is_same_v<U, float>) {
        return Float(v);
    } else if constexpr (std::is_floating_point_v<U>) {
        return Double(static_cast<double>(v));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return Int(static_cast<int64_t>(v));
    } else if constexpr (std::is_integral_v<U>) {
        return UInt(static_cast<uint64_t>(v));
    } else if constexpr (std::is_same_v<U, nlohmann::ordered_json> || std::is_same_v<U, nlohmann::json>) {
        return Json(v);
    } else if constexpr (detail::JsonText<U>) {
        return String(std::string_view(v));
    } else if constexpr (detail::JsonMap<U>) {
        BeginObject();
        for (const auto& [k, item] : v) {
            using K = std::remove_cvref_t<decltype(k)>;
            if constexpr (std::is_integral_v<K>)
                Key(static_cast<int64_t>(k));
            else
                Key(std::string_view(k));
            Value(item);
        }
        return EndObject();
    } else if constexpr (detail::JsonSequence<U>) {
        BeginArray();
        for (const auto& item : v) {
            if constexpr (requires { typename U::value_type; }) {
                // std::vector<bool> hands out proxies; read them as their element type.
                Value(static_cast<const typename U::value_type&>(item));
            } else {
                Value(item);
            }
        }
        return EndArray();
    } else {
        static_assert(sizeof(U) == 0, "JsonWriter::Value: no JSON form for this type");
    }
}

}  // namespace engine
