/*
 * Remote values pass through two stages. A fetch parses the file into a text map held in fetched_,
 * an activation moves that map into active_, and GetValue looks only at active_, so a fetch alone
 * changes nothing a reader sees. Both steps do their work inside the call, and only the callback
 * waits in delivery_. The typed accessors parse the stored text anew on each read.
 */
#include "services/LocalRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/format/LiteralJson.h"

namespace services {
namespace {

std::string Lower(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool ConfigValue::BooleanValue() const {
    const std::string t = Lower(text_);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (t == no) return false;
    throw std::invalid_argument("the remote value is not a boolean");
}

double ConfigValue::DoubleValue() const {
    if (text_.empty()) return 0;
    size_t used = 0;
    double d = 0;
    try {
        // A number out of range throws as well, and the catch turns it into the same
        // invalid_argument.
        d = std::stod(text_, &used);
    } catch (const std::exception&) {
        throw std::invalid_argument("the remote value is not a number");
    }
    // stod stops at the first character it cannot use: "12abc" gives used 3 against size 6 and is
    // refused. "inf" and "nan" parse in full, so they need the finite test.
    if (used != text_.size() || !std::isfinite(d))
        throw std::invalid_argument("the remote value is not a number");
    return d;
}

int64_t ConfigValue::LongValue() const {
    if (text_.empty()) return 0;
    size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text_, &used);
    } catch (const std::exception&) {
        throw std::invalid_argument("the remote value is not a whole number");
    }
    // "2.5" stops after one of its three characters, so a fraction is refused instead of being cut
    // to 2.
    if (used != text_.size()) throw std::invalid_argument("the remote value is not a whole number");
    return n;
}

std::string LocalRemoteConfig::Read(std::map<std::string, std::string>& out) {
    namespace fs = std::filesystem;
    fs::path path = fs::path(dataDir_) / kFileName;
    // The two files are never merged: one in the data folder hides the assets file entirely, keys
    // it lacks included.
    if (!fs::exists(path)) path = fs::path(assetsDir_) / kFileName;
    if (!fs::exists(path)) return "no remote configuration file";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    bool tooDeep = false;
    try {
        // A value is written back out as text, which recurses into its nesting: a file nested
        // deeper than the game's JSON reader takes is refused before anything is built of it.
        doc =
            nlohmann::json::parse(text.str(), [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                // Once set, tooDeep stays set, so the parser discards everything that follows.
                if (depth > engine::LiteralJson::kMaxDepth) tooDeep = true;
                return !tooDeep;
            });
    } catch (const nlohmann::json::parse_error& e) {
        std::string error = path.string() + " is not valid JSON: " + e.what();
        engine::LogError("Remote configuration: " + error);
        return error;
    }
    // This comes before the object test, which would otherwise blame the discarded document for
    // not being an object.
    if (tooDeep) {
        std::string error = path.string() + " nests deeper than " +
                            std::to_string(engine::LiteralJson::kMaxDepth) + " levels";
        engine::LogError("Remote configuration: " + error);
        return error;
    }
    if (!doc.is_object()) {
        std::string error = path.string() + " must hold one JSON object of key to value";
        engine::LogError("Remote configuration: " + error);
        return error;
    }
    ++readCount_;
    for (auto& [key, value] : doc.items()) {
        // A null counts as no entry, so its key later reads as the static value.
        if (value.is_null()) continue;
        // dump() would keep the quotes around a string, so strings are taken directly; 1.5 and
        // true become "1.5" and "true".
        out[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return {};
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds,
                                   std::function<void(const FetchResult&)> cb) {
    FetchResult result;
    const int64_t now = engine::DeviceClock::UtcNowMs();
    // A forced failure outranks the cache, and the reset limits it to one fetch.
    if (failFetch_) {
        result.error = std::move(*failFetch_);
        failFetch_.reset();
    } else if (cacheExpirationSeconds > 0 && lastFetchMs_ &&
               now - *lastFetchMs_ < static_cast<int64_t>(cacheExpirationSeconds * 1000.0)) {
        // Answered from the cache: the last fetched values stand.
    } else {
        std::map<std::string, std::string> values;
        result.error = Read(values);
        // A failed read leaves both fetched_ and the fetch time alone, so it does not start a new
        // cache period.
        if (result.ok()) {
            fetched_ = std::move(values);
            lastFetchMs_ = now;
        }
    }
    delivery_.Post([cb = std::move(cb), result] {
        if (cb) cb(result);
    });
}

// With nothing fetched since the last activation this still succeeds, with activated false.
void LocalRemoteConfig::ActivateAsync(std::function<void(const ActivateResult&)> cb) {
    ActivateResult result;
    if (failActivate_) {
        result.error = std::move(*failActivate_);
        failActivate_.reset();
    } else if (fetched_) {
        // The comparison must come before the move, which empties the fetched map of its meaning.
        result.activated = *fetched_ != active_;
        active_ = std::move(*fetched_);
        // Without the reset a second activation would put the moved-from map in place of the
        // active values.
        fetched_.reset();
    }
    delivery_.Post([cb = std::move(cb), result] {
        if (cb) cb(result);
    });
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    auto it = active_.find(std::string(key));
    // The source tells a missing key from one stored as empty text, though both read as false, ""
    // and 0.
    if (it == active_.end()) return ConfigValue({}, ValueSource::StaticValue);
    return ConfigValue(it->second, ValueSource::RemoteValue);
}

}  // namespace services
