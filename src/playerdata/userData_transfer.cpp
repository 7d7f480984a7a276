#include "playerdata/userData_transfer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "backend/zavod.h"
#include "core/Dialog_system.h"
#include "core/cheat_flags.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/format/Sha256.h"
#include "engine/storage/Storage.h"
#include "playerdata/Hooks.h"
#include "playerdata/userData.h"
#include "playerdata/zavod_data.h"

namespace qm::userData_transfer {
namespace {

engine::Files& Files() {
    engine::Storage* s = engine::Storage::Current();
    if (!s) throw std::logic_error("the data folder is not open");
    return s->files();
}

bool Holds(const std::deque<std::string>& q, const std::string& key) {
    return std::find(q.begin(), q.end(), key) != q.end();
}

// The digest of an override that was applied but could not be emptied, kept so that the same
// override is not applied over newer progress at the next load.
std::string AppliedPath(const std::string& key) {
    return path_saveFolder() + "/applied_" + key + "_force.txt";
}

std::string AppliedDigest(const std::string& key) {
    return Files().ReadText(AppliedPath(key)).value_or("");
}

void RememberApplied(const std::string& key, const std::string& digest) {
    std::string error;
    if (!Files().ReplaceText(AppliedPath(key), digest, &error))
        engine::LogError("FORCE : cannot keep the digest of the applied override of " + key + ": " + error);
}

void ForgetApplied(const std::string& key) {
    if (Files().Exists(AppliedPath(key))) Files().Delete(AppliedPath(key));
}

// Puts a key on the queue without writing its file (the file is already there).
void QueueOnly(const std::string& key) {
    if (!Holds(que(), key)) que().push_back(key);
}

// The group's save JSON, built now from memory, queued for the file writer, which packs it
// (zavod_data::Pack, bytes to bytes) and writes it to the temporary file, flushes it, then
// renames it over the group file; the rename is atomic, so a crash leaves the old group file
// or the new one, never a mix. False for a refused path.
bool WriteGroupFile(const std::string& key, std::string& ioError) {
    return Files().QueueReplace(GetPath_saveFile_temp(key), GetPath_saveFile(key),
                                zavod_data::getSaveData(key), &ioError, zavod_data::Pack);
}

// The save-error message; a failure to show it is only logged, the save call goes on.
void ShowSaveError() {
    try {
        Dialog_system::Show_saveError();
    } catch (const std::exception& e) {
        engine::LogError("SAVE ERROR MESSAGE : " + std::string(e.what()));
    }
}

// Writes that failed on the writer thread: logged, and the save-error message shown once.
void ReportFailedWrites() {
    engine::Storage* store = engine::Storage::Current();
    if (!store) return;
    auto failures = store->files().TakeWriteFailures();
    for (const auto& f : failures) engine::LogError("FILE IO EXCEPTION : " + f.error);
    if (!failures.empty()) ShowSaveError();
}

// True while WatchWrites runs.
bool isWatchingWrites = false;

// Reports the failures of the queued group writes once they are written; one at a time, from
// the first queued write until the writer is idle.
engine::Task<void> WatchWrites() {
    struct Watching {
        Watching() { isWatchingWrites = true; }
        ~Watching() { isWatchingWrites = false; }
        Watching(const Watching&) = delete;
        Watching& operator=(const Watching&) = delete;
    } watching;
    for (;;) {
        engine::Storage* store = engine::Storage::Current();
        if (!store) co_return;
        const bool pending = store->files().WritesPending();
        ReportFailedWrites();
        if (!pending) co_return;
        co_await engine::next_frame();
    }
}

// Reset of the pass flag however the pass ends.
struct UploadingFlag {
    UploadingFlag() { isUploading = true; }
    ~UploadingFlag() { isUploading = false; }
    UploadingFlag(const UploadingFlag&) = delete;
    UploadingFlag& operator=(const UploadingFlag&) = delete;
};

}  // namespace

std::deque<std::string>& que() {
    return queues[AccountFolder()].que;
}

std::deque<std::string>& que_time() {
    return queues[AccountFolder()].que_time;
}

std::string AccountFolder() {
    const std::string id = zavod::openId();
    bool safe = !id.empty() && id.size() <= 64 && id != "." && id != "..";
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') safe = false;
    if (safe) return id;
    return "id_" + engine::Sha256::Hex(engine::Sha256::Hash(id)).substr(0, 32);
}

std::string path_saveFolder() {
    const std::string folder = "dataSave/" + AccountFolder();
    if (!Files().Exists(folder)) {
        std::string error;
        if (!Files().CreateFolder(folder, &error)) engine::LogError("FILE IO EXCEPTION : " + error);
    }
    return folder;
}

std::string GetPath_saveFile(const std::string& key) {
    return path_saveFolder() + "/gamedata_" + key + ".json";
}

std::string GetPath_saveFile_temp(const std::string& key) {
    return path_saveFolder() + "/temp_" + key + ".txt";
}

std::string GetPath_saveFile_backup(const std::string& key) {
    return path_saveFolder() + "/gamedata_" + key + "_backup.json";
}

void AddQue(const std::string& key) {
    if (!Holds(que(), key)) {
        tool::tshow("ADD QUE : " + key);
        que().push_back(key);
    }
    SaveLocal(key);
}

bool SaveLocal(const std::string& key) {
    if (key == "decks") {
        auto it = userData::data_decks.find("artifact");
        if (it != userData::data_decks.end())
            for (const auto& [index, ids] : it->second)
                tool::tshow("DECK ARTIFACT " + std::to_string(index) + " : " + [&] {
                    std::string s;
                    for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
                    return s;
                }());
    }
    if (isLocalSaving) return false;
    if (userData::isAccountDeleted) {
        tool::tshow("SAVE LOCAL : " + key + " : the account was deleted; nothing is written");
        return false;
    }
    isLocalSaving = true;
    bool queued = false;
    try {
        std::string ioError;
        queued = WriteGroupFile(key, ioError);
        if (!queued) {
            engine::LogError("FILE IO EXCEPTION : " + ioError);
            ShowSaveError();
        }
    } catch (const std::exception& e) {
        engine::LogError("SAVE QUE FAIL : " + std::string(e.what()));
        ShowSaveError();
    }
    isLocalSaving = false;
    // Without a scheduler (a tool, a benchmark) failures are reported at the next flush.
    if (queued && !isWatchingWrites && engine::Scheduler::Current()) WatchWrites().Detach();
    return queued;
}

void FlushWrites() {
    if (engine::Storage* store = engine::Storage::Current()) store->files().Flush();
    ReportFailedWrites();
}

Stored LoadLocal(const std::string& key) {
    const std::string path = GetPath_saveFile(key);
    if (!Files().Exists(path)) return {Read::Absent, "", ""};
    std::string error;
    auto text = Files().ReadText(path, &error);
    if (!text) {
        engine::LogError("LOAD QUE FAIL: " + error);
        return {Read::Failed, "", error};
    }
    if (text->empty()) return {Read::Damaged, "", "the group file is empty"};
    return {Read::Found, std::move(*text), ""};
}

bool SetAside_localData(const std::string& key) {
    const std::string path = GetPath_saveFile(key);
    std::string aside = path + ".broken";
    for (int n = 1; Files().Exists(aside); ++n) aside = path + ".broken" + std::to_string(n);
    std::string error;
    if (!Files().Move(path, aside, &error)) {
        engine::LogError("LOAD QUE FAIL: cannot move the damaged file aside: " + error);
        return false;
    }
    tool::tshow("LOAD LOCAL : " + key + " : the damaged file is kept as " + aside);
    return true;
}

void Remove_accountData() {
    // A write still queued would bring a file back into the removed folder.
    FlushWrites();
    const std::string folder = "dataSave/" + AccountFolder();
    queues.erase(AccountFolder());
    const std::string full = Files().FullPath(folder);
    std::error_code ec;
    if (!full.empty()) std::filesystem::remove_all(full, ec);
    if (ec) engine::LogError("FILE DELETE FAIL : " + folder + ": " + ec.message());
}

bool Clear_localData(const std::string& key) {
    const std::string path = GetPath_saveFile(key);
    if (!Files().Exists(path)) return false;
    std::string error;
    if (!Files().Delete(path, &error)) {
        engine::LogError("FILE DELETE FAIL : " + error);
        return false;
    }
    return true;
}

void Clear_localDataAll() {
    for (const auto& key : userData::saveKeys) Clear_localData(key);
}

void Upload() {
    UploadPass().Detach();
}

engine::Task<void> UploadPass() {
    if (isUploading || que().empty()) co_return;
    // A group in memory is sent only once the whole account is loaded: a half-loaded or
    // failed load would overwrite the cloud copy with what it could not read.
    if (!userData::isWritable()) {
        tool::tshow("UPLOAD PASS : the player data is not loaded; nothing is sent");
        co_return;
    }
    UploadingFlag flag;
    // The pass belongs to the account that is signed in now; the backend session acts on it.
    const std::string account = AccountFolder();
    Queues& q = queues[account];
    while (!q.que.empty() && AccountFolder() == account && userData::isWritable()) {
        std::string key = q.que.front();
        q.que.pop_front();
        auto upload = Upload(key);
        bool ok = co_await std::move(upload);
        tool::tshow("UPLOAD : " + key + " : " + (ok ? "True" : "False"));
        if (ok) {
            // Saved again while it was on its way: the newer file stays and goes later.
            if (!Holds(q.que, key)) Clear_localData(key);
        } else if (!Holds(q.que_time, key)) {
            q.que_time.push_back(key);
        }
    }
    tool::tshow("---------------------------------------- UPLOAD PASS END");
    co_await engine::wait_real(kPassPause);
    while (!q.que_time.empty()) {
        std::string key = q.que_time.front();
        q.que_time.pop_front();
        if (!Holds(q.que, key)) q.que.push_back(key);
    }
}

engine::Task<bool> Upload(std::string key) {
    if (cheat_flags::isCheat) co_return false;
    auto save = zavod_data::Save(key);
    bool ok = co_await std::move(save);
    if (key == "player_stats") {
        // The counter boards follow every statistics upload, whatever its answer.
        if (playerdata_hooks::counterPosts.empty()) throw std::bad_function_call();
        for (const auto& post : playerdata_hooks::counterPosts) {
            try {
                auto sent = post();
                co_await std::move(sent);
            } catch (const std::exception& e) {
                engine::LogError(std::string("UPLOAD : a leaderboard post failed: ") + e.what());
            }
        }
    }
    co_return ok;
}

engine::Task<Loaded> Load(std::string key) {
    tool::tshow("LOAD SAVE GROUP : " + key);
    const std::string force = key + "_force";
    Loaded out;

    auto fetchOver = zavod_data::Fetch(force);
    Stored over = co_await std::move(fetchOver);
    if (over.read == Read::Failed) co_return out;
    if (over.read == Read::Found) {
        const std::string digest = engine::Sha256::Hex(engine::Sha256::Hash(over.text));
        if (AppliedDigest(key) == digest) {
            // Applied at an earlier load whose emptying failed: empty it now, apply it not again.
            tool::tshow("FORCE : " + key + " : applied before");
            auto empty = zavod_data::Save_empty(force);
            if (co_await std::move(empty)) ForgetApplied(key);
        } else {
            std::string json, error;
            const Read applied = zavod_data::Apply(force, over.text, json, error);
            // A damaged override is the operators' to mend: it stays in the cloud, unapplied.
            if (applied == Read::Damaged)
                engine::LogError("FORCE : the override of " + key + " is damaged and not applied: " + error);
            if (applied == Read::Found) {
                // The group file first: once it holds the override, a crash cannot lose it.
                AddQue(key);
                out.read = Read::Found;
                out.json = json;
                if (!Files().Exists(GetPath_saveFile(key))) {
                    // Not kept on the device: the override stays in the cloud for the next start.
                    co_return out;
                }
                RememberApplied(key, digest);
                auto empty = zavod_data::Save_empty(force);
                bool emptied = co_await std::move(empty);
                tool::tshow("FORCE : " + key + " : emptied : " + (emptied ? "True" : "False"));
                if (emptied) ForgetApplied(key);
                co_return out;
            }
        }
    }

    Stored local = LoadLocal(key);
    if (local.read == Read::Failed) {
        out.localFailed = true;
        co_return out;
    }
    if (local.read == Read::Found) {
        std::string json, error;
        local.read = zavod_data::Apply(key, local.text, json, error);
        if (local.read == Read::Found) {
            tool::tshow("LOAD LOCAL : " + key);
            // The cloud lacks these changes: send them with the next pass.
            QueueOnly(key);
            out.read = Read::Found;
            out.json = std::move(json);
            co_return out;
        }
        local.error = error;
        if (local.read == Read::Absent) local = {Read::Damaged, "", "it holds no save data"};
    }
    if (local.read == Read::Damaged) {
        // Left in place until the player has been told (the caller sets it aside then); the
        // group is read from the cloud meanwhile.
        engine::LogError("LOAD QUE FAIL: " + key + ": " + local.error);
        out.damagedLocal = true;
    }

    auto fetchCopy = zavod_data::Fetch(key);
    Stored copy = co_await std::move(fetchCopy);
    if (copy.read == Read::Failed) co_return out;
    if (copy.read == Read::Absent) {
        tool::tshow("LOAD CLOUD : " + key + " : no copy");
        out.read = Read::Absent;
        co_return out;
    }
    std::string json, error;
    const Read applied = zavod_data::Apply(key, copy.text, json, error);
    if (applied == Read::Damaged) {
        // The copy is kept aside before anything may overwrite it; until it is, the group
        // stays unknown.
        engine::LogError("LOAD CLOUD : the cloud copy of " + key + " is damaged: " + error);
        auto keep = zavod_data::Keep_aside(key, copy.text);
        std::optional<std::string> aside = co_await std::move(keep);
        if (!aside) co_return out;
        tool::tshow("LOAD CLOUD : " + key + " : the damaged copy is kept as " + *aside);
        out.damagedCloud = true;
        out.read = Read::Absent;
        co_return out;
    }
    tool::tshow("LOAD CLOUD : " + key + " : " + (applied == Read::Found ? "found" : "no copy"));
    out.read = applied;
    out.json = std::move(json);
    co_return out;
}

}  // namespace qm::userData_transfer
