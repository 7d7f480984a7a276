#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "sheets/json.h"

// Fetches the three sheets for one start: asks the sheet server for each sheet's size
// (HEAD), takes the cached file when that size equals the one stored after the last
// download, and downloads the sheet otherwise (GET, 3 s time-out), replacing its cache file
// in "downloaded/". Attached to the service host for one run and removed after a
// successful one.
namespace qm {

class json_downloader : public engine::Component {
  public:
    // The sheets collected, in the order language, data, notice (a missing one left out).
    // Completes only when at least two sheets were obtained; otherwise the fatal dialog is
    // up and the step never completes.
    engine::Task<json::Sheets> Download();

    static std::string getDirectoryPath() { return "downloaded"; }
    static std::string GetSaveFilePath(const std::string& key) {
        return getDirectoryPath() + "/" + key + ".json";
    }
    // The key-value entry that holds a sheet's size at its last download.
    static std::string SizeKey(const std::string& key) { return "last_size_json_" + key; }

    // The Content-Length a HEAD request reports for the address, or -1.
    static engine::Task<int64_t> GetFileSize(std::string url);
    // The downloaded text written to the sheet's cache file, or nothing on a failure.
    static engine::Task<std::optional<std::string>> DownloadJson(std::string key, std::string url);

  private:
    engine::Task<void> GetJson(engine::Promise<json::Sheets> done);
};

namespace json {
// Attaches a downloader to the service host, awaits the sheets and parses them in their
// collection order; answers false when a parse fails, and never completes when fewer than
// two sheets arrived.
engine::Task<bool> Download();
}  // namespace json

}  // namespace qm
