#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

// Reads the properties of one component entry of a layout or template file, strictly: a
// value of the wrong type, a name outside a list of choices or a key nobody read makes
// Finish answer false. The message starts with the JSON path of the property relative to
// the entry ("/fontSize: expected a number"), so the loader can report the full path.
//
//   PropReader p(props);
//   p.Float("fontSize", text.fontSize_);
//   p.Enum("alignment", align, {{"MiddleLeft", Align::MiddleLeft}, ...});
//   return p.Finish(error);
namespace engine::assets {

class PropReader {
  public:
    explicit PropReader(const nlohmann::json& props);

    // Each reader leaves `out` alone when the key is absent and answers whether it was read.
    bool Bool(const char* key, bool& out);
    bool Int(const char* key, int& out);
    bool Float(const char* key, float& out);
    bool String(const char* key, std::string& out);
    bool Vec2(const char* key, engine::Vec2& out);  // [x, y]
    bool Vec3(const char* key, engine::Vec3& out);  // [x, y] or [x, y, z]
    bool Vec4(const char* key, float (&out)[4]);    // [a, b, c, d]
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1 (values above 1 allowed).
    bool Color(const char* key, engine::Color& out);
    template <class E>
    bool Enum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices);
    // The raw value (marked as read), or null when absent.
    const nlohmann::json* Raw(const char* key);

    // Records a failure of `key` with a message; the first failure is the one reported.
    void Fail(const std::string& key, const std::string& message);
    bool failed() const { return !error_.empty(); }
    // False with the first failure, or with the first key that was never read.
    bool Finish(std::string& error);

  private:
    const nlohmann::json* Take(const char* key);

    const nlohmann::json& props_;
    std::set<std::string> read_;
    std::string error_;
};

// Colour from a JSON value in the forms PropReader::Color accepts.
bool ColorFromJson(const nlohmann::json& v, engine::Color& out);

template <class E>
bool PropReader::Enum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        for (const auto& [name, value] : choices)
            if (s == name) {
                out = value;
                return true;
            }
    }
    std::string names;
    for (const auto& [name, value] : choices) names += std::string(names.empty() ? "" : ", ") + name;
    Fail(key, "expected one of " + names);
    return false;
}

}  // namespace engine::assets
