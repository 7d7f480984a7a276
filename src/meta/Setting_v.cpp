/*
 * Loads and stores the screen record and picks a preset name for the current screen. OnLoad reads
 * the sizes first, because both Make_resolution and the replacement of a stored preset use
 * maxWidth. The preset then lives in strings, where resType reads it and from where OnSave stores
 * it. Pre loads once and hooks the reload into the system reset event.
 */
#include "meta/Setting_v.h"

#include <cmath>
#include <functional>
#include <optional>

#include "core/Value.h"
#include "core/prefs.h"
#include "core/states.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"

namespace qm::Setting_v {
namespace {

constexpr const char* kMaxWidth = "setting_maxWidth";
constexpr const char* kMaxHeight = "setting_maxHeight";
constexpr const char* kStrings = "setting_strings";

// The stored value, or nothing when it is missing or cannot be read (which is logged).
std::optional<Value> Stored(const char* key) {
    try {
        return prefs::Get_data(key);
    } catch (const prefs::ReadError& e) {
        engine::LogError(std::string("Setting_v: \"") + key +
                         "\" cannot be read and is taken as missing: " + e.what());
        return std::nullopt;
    }
}

// A stored size, or the screen's own (stored then).
float SizeOrScreen(const char* key, int screen) {
    // A value of another kind counts as missing too and is overwritten with the screen's size.
    if (std::optional<Value> v = Stored(key); v && v->is(Value::Kind::Float)) return v->AsFloat();
    const auto size = static_cast<float>(screen);
    prefs::Set_data(key, "float", Value(size));
    return size;
}

// The record's part of the system reset, after whatever the event ran before.
struct ResetHook {
    // What the event held before this hook was added; it may be empty, and calling an empty
    // std::function would throw.
    std::function<void()> before;
    void operator()() const {
        if (before) before();
        OnReset_system();
    }
};

// Goes through an integer because to_string on a float adds decimals: 2560.0 has to give "2560",
// not "2560.000000".
std::string Whole(float value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

}  // namespace

std::string resType() {
    // Uses find, since operator[] would add an empty "resType" that OnLoad and OnSave would take
    // for a real entry.
    auto it = strings.find("resType");
    return it == strings.end() ? std::string() : it->second;
}

void OnLoad() {
    const int width = engine::render::Screen::width();
    maxWidth = SizeOrScreen(kMaxWidth, width);
    maxHeight = SizeOrScreen(kMaxHeight, engine::render::Screen::height());
    strings.clear();
    std::optional<Value> stored = Stored(kStrings);
    if (stored && stored->is(Value::Kind::Record)) {
        for (const auto& [key, value] : stored->AsDict())
            if (value.is(Value::Kind::String)) strings[key] = value.AsString();
        if (!strings.contains("resType")) strings["resType"] = Make_resolution();
        // The replacement need not be a preset name: a maxWidth of 1600 gives "1600", which
        // Setting_screen::Preset turns into 1280 × 720. The branch below skips this comparison, so
        // a new map on a 1600 wide screen keeps "1280".
        if (strings["resType"] != std::to_string(width)) strings["resType"] = Whole(maxWidth);
    } else {
        strings["resType"] = Make_resolution();
    }
    tool::tshow("resType : " + resType());
}

std::string Make_resolution() {
    const int width = engine::render::Screen::width();
    // The widths are tested from the largest down, so the first match is the largest that fits:
    // 1600 fails at 1920 and gives "1280".
    if (width >= 3840) return Whole(maxWidth);
    if (width >= 2560) return "2560";
    if (width >= 1920) return "1920";
    if (width >= 1280) return "1280";
    return "1024";
}

void OnSave() {
    // Stored as a record of string values, the only form OnLoad takes back.
    Dict record;
    for (const auto& [key, value] : strings) record[key] = Value(value);
    prefs::Set_data(kStrings, "dic_string_string", Value(std::move(record)));
}

void OnReset_system() {
    // The delete must come before the load, or the old strings would be read back. The two stored
    // sizes are kept.
    prefs::Del(kStrings);
    OnLoad();
}

void Pre() {
    OnLoad();
    // target gives a pointer only while the event holds a ResetHook itself; wrapping it a second
    // time would reload the record twice per reset.
    if (states::OnReset_system.target<ResetHook>()) return;  // subscribed already
    // The current function is copied into the hook before the assignment replaces it, so earlier
    // subscribers still run, and run first.
    states::OnReset_system = ResetHook{states::OnReset_system};
}

}  // namespace qm::Setting_v
