#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "sheets/json.h"

// Fetches the three sheets for one start: asks the sheet server for each sheet's size
// (HEAD, with a time-out), takes the cached file when that size equals the one stored after
// the last download and the file still holds that many bytes, and downloads the sheet
// otherwise (GET, with a time-out), replacing its cache file in "downloaded/". Attached to
// the service host for one run and removed after a successful one.
namespace qm {

class json_downloader : public engine::Component {
  public:
    // What one run obtained: the sheets in the order language, data, notice (a missing one
    // left out), and for each sheet taken from the cache the size the server reported.
    struct Collected {
        json::Sheets sheets;
        std::map<std::string, int64_t> cached;
    };
    // Completes only when at least two sheets were obtained; otherwise the fatal dialog is up
    // and the step never completes.
    engine::Task<Collected> Download();

    static std::string getDirectoryPath() { return "downloaded"; }
    static std::string GetSaveFilePath(const std::string& key) {
        return getDirectoryPath() + "/" + key + ".json";
    }
    // The key-value entry that holds a sheet's size at its last download.
    static std::string SizeKey(const std::string& key) { return "last_size_json_" + key; }

    // The Content-Length a HEAD request reports for the address, or -1 (also when the server
    // has not answered within configs::TIMEOUT_SHEET_SIZE).
    static engine::Task<int64_t> GetFileSize(std::string url);
    // The downloaded text written to the sheet's cache file, or nothing on a failure (the
    // fatal dialog is up then).
    static engine::Task<std::optional<std::string>> DownloadJson(std::string key, std::string url);
    // For a cached sheet that does not load: drops its cache file and stored size, then
    // downloads it again and stores `size` beside the new file. The text, possibly empty, or
    // nothing when the download failed.
    static engine::Task<std::optional<std::string>> Redownload(std::string key, int64_t size);

  private:
    engine::Task<void> GetJson(engine::Promise<Collected> done);
};

namespace json {
// Attaches a downloader to the service host, awaits the sheets and parses them in their
// collection order. A cached sheet that does not parse is downloaded once more and the
// sheets parsed again; answers false when a parse still fails (the fatal dialog is up), and
// never completes when fewer than two sheets arrived.
engine::Task<bool> Download();
}  // namespace json

}  // namespace qm
