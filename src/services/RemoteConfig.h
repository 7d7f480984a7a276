#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Remote configuration as the game calls it: fetch the values (with a cache expiration; 0
// asks the source every time), activate the fetched ones, read active values through typed
// accessors. Fetch and activation answer once, on the main thread at a later frame.
namespace services {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One value as text, read as the caller asks. A key without a value reads as the static
// value: false, "", 0. A text that is not a boolean or a number makes those accessors throw
// std::invalid_argument.
class ConfigValue {
  public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // "1", "true", "t", "yes", "y", "on" (any case) read true; "0", "false", "f", "no", "n",
    // "off" and "" read false.
    bool BooleanValue() const;
    std::string StringValue() const { return text_; }
    double DoubleValue() const;
    int64_t LongValue() const;
    ValueSource source() const { return source_; }

  private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

struct FetchResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

struct ActivateResult {
    bool activated = false;  // the fetched values differed from the active ones
    std::string error;
    bool ok() const { return error.empty(); }
};

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;
    // Fetches the values; within `cacheExpirationSeconds` of the last fetch the cached
    // values stand and nothing is read.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> cb) = 0;
    // Makes the last fetched values the active ones.
    virtual void ActivateAsync(std::function<void(const ActivateResult&)> cb) = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace services
