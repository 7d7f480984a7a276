#include "sheets/json_downloader.h"

#include <charconv>

#include "core/Dialog_system.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Storage.h"
#include "playerdata/prefs.h"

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

}  // namespace

engine::Task<int64_t> json_downloader::GetFileSize(std::string url) {
    // Built outside the co_await: GCC 12 rejects braced lists of literals inside one.
    engine::HttpFields headers;
    headers.emplace_back(std::string("Accept-Encoding"), std::string("identity"));
    engine::HttpResponse r = co_await engine::HttpClient::Current()->Head(url, std::move(headers));
    if (!r.ok) co_return -1;
    std::string length = r.Header("Content-Length").value_or("");
    int64_t size = -1;
    auto [p, ec] = std::from_chars(length.data(), length.data() + length.size(), size);
    if (length.empty() || ec != std::errc{} || p != length.data() + length.size()) co_return -1;
    co_return size;
}

engine::Task<std::optional<std::string>> json_downloader::DownloadJson(std::string key, std::string url) {
    tool::tshow("DOWNLOAD JSON : " + key);
    engine::HttpResponse r = co_await engine::HttpClient::Current()->Get(url, 3.0);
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

engine::Task<void> json_downloader::GetJson(engine::Promise<json::Sheets> done) {
    json::Sheets collected;
    for (std::string_view k : kOrder) {
        std::string key(k);
        const std::string& url = config_system::urls().at(key);
        tool::tshow("URL : " + url);
        int64_t size = co_await GetFileSize(url);

        std::optional<int64_t> stored = StoredSize(key);
        if (stored && *stored == size) {
            std::string path = GetSaveFilePath(key);
            if (auto text = Files().ReadText(path)) {
                tool::tshow("$ JSON LOAD complete. Data size : " + std::to_string(text->size()));
                collected.emplace_back(key, std::move(*text));
                continue;
            }
            tool::tshow("File not found: " + path);
        }

        std::optional<std::string> text = co_await DownloadJson(key, url);
        if (!text || text->empty()) continue;
        if (size > 1) prefs::Set_data(SizeKey(key), "long", Value(size));
        tool::tshow("$ JSON DOWNLOAD complete. Data size : " + std::to_string(text->size()));
        collected.emplace_back(key, std::move(*text));
    }
    if (collected.size() >= 2) {
        done.SetValue(std::move(collected));
        engine::Destroy(*this);
    } else {
        Dialog_system::Show_error("");
    }
}

engine::Task<json::Sheets> json_downloader::Download() {
    engine::Promise<json::Sheets> done;
    StartRoutine(GetJson(done));
    co_return co_await done;
}

engine::Task<bool> json::Download() {
    engine::GameObject* host = engine::GetActive("_system");
    if (!host) co_return false;
    auto& downloader = host->AddComponent<json_downloader>();
    json::Sheets sheets = co_await downloader.Download();
    co_return ParsingSheets(sheets);
}

}  // namespace qm
