#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/Delivery.h"
#include "services/RemoteConfig.h"

// Remote configuration from a file: "remote_config.json" in the data folder, or when there
// is none the one in assets/ (docs/remote_config.md). The file is a flat JSON object of key
// to value (booleans, numbers and texts; other values are kept as their JSON text) and is
// read at each fetch that the cache does not answer. A broken file fails the fetch with a
// logged error and leaves the values as they were. Tests fail the next fetch or activation.
namespace services {

class LocalRemoteConfig : public RemoteConfig {
  public:
    static constexpr const char* kFileName = "remote_config.json";

    LocalRemoteConfig(std::string dataDir, std::string assetsDir, double answerDelaySeconds = 0.1)
        : dataDir_(std::move(dataDir)), assetsDir_(std::move(assetsDir)), delivery_(answerDelaySeconds) {}

    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchResult&)> cb) override;
    void ActivateAsync(std::function<void(const ActivateResult&)> cb) override;
    ConfigValue GetValue(std::string_view key) const override;

    void FailNextFetch(std::string error) { failFetch_ = std::move(error); }
    void FailNextActivate(std::string error) { failActivate_ = std::move(error); }
    // How many fetches read the file.
    int readCount() const { return readCount_; }
    Delivery& delivery() { return delivery_; }

  private:
    // Reads the file into `out`; answers the error otherwise.
    std::string Read(std::map<std::string, std::string>& out);

    std::string dataDir_;
    std::string assetsDir_;
    Delivery delivery_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::optional<int64_t> lastFetchMs_;
    std::optional<std::string> failFetch_;
    std::optional<std::string> failActivate_;
    int readCount_ = 0;
};

}  // namespace services
