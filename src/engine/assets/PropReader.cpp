/*
 * Reads typed values out of one JSON object and checks them strictly. Each reader goes through
 * Take, which marks the key as read, then tests the value's type and writes the output only if it
 * fits. The first failure stays in error_, and Finish adds the search for keys that no reader
 * asked for. Finish therefore has to come after the last reader, or a valid key would be reported
 * as unknown.
 */
#include "engine/assets/PropReader.h"

#include "engine/render/Colors.h"

namespace engine::assets {

// Keeps a reference to the JSON, which must outlive the reader. "type" counts as read from the
// start, so Finish does not report it.
PropReader::PropReader(const nlohmann::json& props) : props_(props) {
    read_.insert("type");
}

const nlohmann::json* PropReader::Take(const char* key) {
    read_.insert(key);
    if (!props_.is_object()) return nullptr;
    auto it = props_.find(key);
    return it == props_.end() ? nullptr : &*it;
}

const nlohmann::json* PropReader::Raw(const char* key) {
    return Take(key);
}

void PropReader::Fail(const std::string& key, const std::string& message) {
    // Later failures are dropped, so the message names the first property that went wrong.
    if (error_.empty()) error_ = "/" + key + ": " + message;
}

bool PropReader::Bool(const char* key, bool& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        Fail(key, "expected true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool PropReader::Int(const char* key, int& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    // Tests how the number is stored, not its value: 12 passes, while 12.0 is held as floating
    // point and refused.
    if (!v->is_number_integer()) {
        Fail(key, "expected a whole number");
        return false;
    }
    out = v->get<int>();
    return true;
}

bool PropReader::Float(const char* key, float& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    if (!v->is_number()) {
        Fail(key, "expected a number");
        return false;
    }
    out = v->get<float>();
    return true;
}

bool PropReader::String(const char* key, std::string& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    if (!v->is_string()) {
        Fail(key, "expected a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

namespace {
// Fills `out` as it goes, so a bad element leaves the earlier ones written; callers pass a local
// array with room for maxCount numbers.
bool Numbers(const nlohmann::json& v, size_t minCount, size_t maxCount, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

bool PropReader::Vec2(const char* key, engine::Vec2& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    float f[2];
    if (!Numbers(*v, 2, 2, f)) {
        Fail(key, "expected [x, y]");
        return false;
    }
    out = {f[0], f[1]};
    return true;
}

bool PropReader::Vec3(const char* key, engine::Vec3& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    // The z slot starts with the current value, so a two-number array keeps it: [5, 6] read over z
    // = 2 gives (5, 6, 2).
    float f[3] = {0, 0, out.z};
    if (!Numbers(*v, 2, 3, f)) {
        Fail(key, "expected [x, y] or [x, y, z]");
        return false;
    }
    out = {f[0], f[1], f[2]};
    return true;
}

bool PropReader::Vec4(const char* key, float (&out)[4]) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    float f[4];
    if (!Numbers(*v, 4, 4, f)) {
        Fail(key, "expected four numbers");
        return false;
    }
    // Copied only after all four passed; [1, 2, "a", 4] fails with `out` untouched.
    for (int i = 0; i < 4; ++i) out[i] = f[i];
    return true;
}

bool ColorFromJson(const nlohmann::json& v, engine::Color& out) {
    if (v.is_string()) return render::ParseHexColor(v.get_ref<const std::string&>(), out);
    // Alpha starts at 1, so [1, 0, 0] becomes opaque red.
    float f[4] = {1, 1, 1, 1};
    if (!Numbers(v, 3, 4, f)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool PropReader::Color(const char* key, engine::Color& out) {
    const nlohmann::json* v = Take(key);
    if (!v) return false;
    if (!ColorFromJson(*v, out)) {
        Fail(key, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
        return false;
    }
    return true;
}

bool PropReader::Finish(std::string& error) {
    // Skipped once a reader has failed, which keeps the earlier message. If the code reads
    // "fontSize" and the entry says "fontsize", the result is "/fontsize: unknown property".
    if (error_.empty() && props_.is_object()) {
        for (auto it = props_.begin(); it != props_.end(); ++it)
            if (!read_.count(it.key())) {
                error_ = "/" + it.key() + ": unknown property";
                break;
            }
    }
    if (error_.empty()) return true;
    error = error_;
    return false;
}

}  // namespace engine::assets
