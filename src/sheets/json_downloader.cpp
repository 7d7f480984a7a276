#include "sheets/json_downloader.h"

#include <charconv>

#include "core/Dialog_system.h"
#include "core/configs.h"
#include "core/prefs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Storage.h"

namespace qm {
namespace {

// The download visits the sheets in this order.
constexpr std::string_view kOrder[] = {json::kLanguage, json::kData, json::kNotice};

engine::Files& Files() {
    return engine::Storage::Current()->files();
}

std::optional<int64_t> StoredSize(const std::string& key) {
    try {
        auto v = prefs::Get_data(json_downloader::SizeKey(key));
        if (v && v->is(Value::Kind::Long)) return v->AsLong();
    } catch (const std::exception& e) {
        engine::LogError("the stored size of sheet '" + key + "' cannot be read: " + e.what());
    }
    return std::nullopt;
}

// Forgets a cached sheet: its file and its stored size go together, so that the next
// attempt downloads it whether or not this one succeeds.
void DropCache(const std::string& key) {
    Files().Delete(json_downloader::GetSaveFilePath(key));
    prefs::Del(json_downloader::SizeKey(key));
}

// The cached text of a sheet whose stored size equals `size`. A file that no longer holds
// that many bytes (cut short or grown on the disk) is damaged: it is dropped and nothing is
// answered, so the sheet is downloaded.
std::optional<std::string> ReadCache(const std::string& key, int64_t size) {
    const std::string path = json_downloader::GetSaveFilePath(key);
    std::optional<uint64_t> bytes = Files().Size(path);
    if (!bytes) {
        tool::tshow("File not found: " + path);
        return std::nullopt;
    }
    if (static_cast<int64_t>(*bytes) != size) {
        engine::LogError("sheet " + key + ": the cache file " + path + " holds " + std::to_string(*bytes) +
                         " bytes, not the " + std::to_string(size) + " downloaded; downloading it again");
        DropCache(key);
        return std::nullopt;
    }
    std::optional<std::string> text = Files().ReadText(path);
    if (!text) tool::tshow("File not found: " + path);
    return text;
}

// Downloads a sheet and, for a text that is not empty, stores the server's size beside its
// new cache file.
engine::Task<std::optional<std::string>> Fetch(std::string key, std::string url, int64_t size) {
    std::optional<std::string> text = co_await json_downloader::DownloadJson(key, url);
    if (!text || text->empty()) co_return text;
    if (size > 1) prefs::Set_data(json_downloader::SizeKey(key), "long", Value(size));
    tool::tshow("$ JSON DOWNLOAD complete. Data size : " + std::to_string(text->size()));
    co_return text;
}

}  // namespace

engine::Task<int64_t> json_downloader::GetFileSize(std::string url) {
    // Built outside the co_await: GCC 12 rejects braced lists of literals inside one.
    engine::HttpFields headers;
    headers.emplace_back(std::string("Accept-Encoding"), std::string("identity"));
    engine::HttpResponse r =
        co_await engine::HttpClient::Current()->Head(url, std::move(headers), configs::TIMEOUT_SHEET_SIZE);
    if (!r.ok) co_return -1;
    std::string length = r.Header("Content-Length").value_or("");
    int64_t size = -1;
    auto [p, ec] = std::from_chars(length.data(), length.data() + length.size(), size);
    if (length.empty() || ec != std::errc{} || p != length.data() + length.size()) co_return -1;
    co_return size;
}

engine::Task<std::optional<std::string>> json_downloader::DownloadJson(std::string key, std::string url) {
    tool::tshow("DOWNLOAD JSON : " + key);
    engine::HttpResponse r =
        co_await engine::HttpClient::Current()->Get(url, configs::TIMEOUT_SHEET_DOWNLOAD);
    if (!r.ok) {
        if (engine::Device::Reachability() != engine::NetworkReachability::NotReachable)
            Dialog_system::Show_error("");
        else
            Dialog_system::Show_needInternet();
        tool::tshow("DOWNLOAD FAIL : " + r.error);
        co_return std::nullopt;
    }
    tool::tshow("DOWNLOAD SUCCESS : " + key + "    TEXT : " + r.body);
    // An empty answer leaves the cache as it was, so the file and its stored size stay a pair.
    if (r.body.empty()) co_return r.body;
    std::string error;
    if (!Files().CreateFolder(getDirectoryPath(), &error) ||
        !Files().ReplaceText(GetSaveFilePath(key), r.body, &error))
        engine::LogError("the cache file of sheet '" + key + "' cannot be written: " + error);
    co_return r.body;
}

engine::Task<std::optional<std::string>> json_downloader::Redownload(std::string key, int64_t size) {
    DropCache(key);
    co_return co_await Fetch(key, config_system::urls().at(key), size);
}

engine::Task<void> json_downloader::GetJson(engine::Promise<Collected> done) {
    Collected collected;
    for (std::string_view k : kOrder) {
        std::string key(k);
        const std::string& url = config_system::urls().at(key);
        tool::tshow("URL : " + url);
        int64_t size = co_await GetFileSize(url);

        std::optional<int64_t> stored = StoredSize(key);
        if (stored && *stored == size) {
            if (auto text = ReadCache(key, size)) {
                tool::tshow("$ JSON LOAD complete. Data size : " + std::to_string(text->size()));
                collected.sheets.emplace_back(key, std::move(*text));
                collected.cached[key] = size;
                continue;
            }
        }

        std::optional<std::string> text = co_await Fetch(key, url, size);
        if (!text || text->empty()) continue;
        collected.sheets.emplace_back(key, std::move(*text));
    }
    if (collected.sheets.size() >= 2) {
        done.SetValue(std::move(collected));
        engine::Destroy(*this);
    } else {
        Dialog_system::Show_error("");
    }
}

engine::Task<json_downloader::Collected> json_downloader::Download() {
    engine::Promise<Collected> done;
    StartRoutine(GetJson(done));
    co_return co_await done;
}

engine::Task<bool> json::Download() {
    engine::GameObject* host = engine::GetActive("_system");
    if (!host) co_return false;
    auto& downloader = host->AddComponent<json_downloader>();
    json_downloader::Collected got = co_await downloader.Download();
    for (;;) {
        std::optional<SheetFailure> failed = LoadSheets(got.sheets);
        if (!failed) co_return true;
        auto cached = got.cached.find(failed->key);
        if (cached == got.cached.end()) {
            Dialog_system::Show_error(failed->code);
            co_return false;
        }
        // A cached copy that does not load is damaged on this device; the server's copy gets
        // one chance before the player is told.
        engine::LogError("sheet " + failed->key + ": the cached copy does not load; downloading it again");
        const int64_t size = cached->second;
        got.cached.erase(cached);
        std::optional<std::string> text = co_await json_downloader::Redownload(failed->key, size);
        if (!text) co_return false;  // the download's own message is up
        if (text->empty()) {
            Dialog_system::Show_error(failed->code);
            co_return false;
        }
        for (auto& [key, sheet] : got.sheets)
            if (key == failed->key) sheet = std::move(*text);
    }
}

}  // namespace qm
