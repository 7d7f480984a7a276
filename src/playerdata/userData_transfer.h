#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/Statics.h"
#include "engine/Task.h"
#include "playerdata/Read.h"

// The storage pipeline of the eight save groups: each save builds the group's save JSON at
// once, hands it to the file writer for the group's local cache file and puts its key on the
// upload queue; the upload pass sends queued groups to
// the cloud one at a time and deletes each group file once its group arrived; the load order
// of one group (override, local file, cloud copy). Group files and queues belong to one
// backend account: they live in "dataSave/<account>/" and a pass uploads only the signed-in
// account's queue, so one account's unsent data never reaches another.
//
// Main thread only, game state and files alike: the one other thread is the data folder's file
// writer (engine::FileWriter), which receives a group's finished save JSON, packs it (a pure
// function of those bytes) and writes it; it reads no game state. Every read, move or delete of a group file
// through the data folder waits for the writes queued for that file, so the pipeline sees each save as
// written the moment its call returned. A write is on disk within a few milliseconds of its call; a kill
// loses at most the saves of the last 100 ms, and never tears a file.
namespace qm::userData_transfer {

// One account's upload queue and retry list; a key is at most once in each.
struct Queues {
    std::deque<std::string> que;
    std::deque<std::string> que_time;
};

// The queues by account folder name (see AccountFolder).
inline std::map<std::string, Queues> queues;
// True while an upload pass runs, its final pause included.
inline bool isUploading = false;
// True while a group's file write is being built and queued.
inline bool isLocalSaving = false;
inline const engine::StartValues startValues{queues, isUploading, isLocalSaving};

// Real seconds an upload pass waits after its last upload before it hands failed groups back.
inline constexpr double kPassPause = 5.0;

// The signed-in account's queue and retry list.
std::deque<std::string>& que();
std::deque<std::string>& que_time();

// The folder name of the signed-in backend account: its open id when that is a safe file
// name, else a digest of it ("-" before sign-in).
std::string AccountFolder();
// "dataSave/<account>", made when missing.
std::string path_saveFolder();
std::string GetPath_saveFile(const std::string& key);         // the group file
std::string GetPath_saveFile_temp(const std::string& key);    // written first, then moved over
std::string GetPath_saveFile_backup(const std::string& key);  // named only; never written

// Queues the key (once) and the write of its group file before it returns.
void AddQue(const std::string& key);
// Builds the group file from memory and queues its write through its temporary file; true
// when queued. A failure, now or when the writer gets to it (reported on a later frame), is
// logged ("FILE IO EXCEPTION : ") and shows the save-error message.
bool SaveLocal(const std::string& key);
// Waits until every queued group file is on disk and reports the writes that failed: before
// the game may be stopped (pause, quit) and wherever a test reads the files.
void FlushWrites();
// The group file: Found with its text, Absent when there is none, Failed when it cannot be
// opened or read (a permission error), Damaged when it is empty (a group file is never written
// empty, so the bytes were lost).
Stored LoadLocal(const std::string& key);
// Moves a damaged group file aside, to the first free name "<file>.broken", "<file>.broken1",
// ...; its bytes stay for support and nothing reads them again. False (logged) when it could
// not be moved.
bool SetAside_localData(const std::string& key);
// Deletes the signed-in account's whole group folder, its kept damaged files included, and
// forgets its queues.
void Remove_accountData();
// Deletes the group file; true when it was deleted.
bool Clear_localData(const std::string& key);
// Clear_localData for every save group.
void Clear_localDataAll();

// Starts an upload pass and returns at once; a pass already running or an empty queue ends it
// at once. Called by the trusted clock's repeating task every 120 s of real time.
void Upload();
// The upload pass as an awaitable step.
engine::Task<void> UploadPass();
// Uploads one group from memory (then, for "player_stats", the six leaderboard posts); true
// when the cloud accepted it. Nothing is sent in test mode.
engine::Task<bool> Upload(std::string key);

// What the load order of one group found.
struct Loaded {
    // Found: the group holds the copy in `json`. Absent: no copy exists anywhere, so the caller
    // sets the defaults. Failed: the group is unknown, not empty (the cloud did not answer, or
    // the group file cannot be opened: `localFailed`).
    Read read = Read::Failed;
    std::string json;
    bool localFailed = false;
    // Copies found damaged by this load and kept aside: the group file, the cloud copy.
    bool damagedLocal = false;
    bool damagedCloud = false;
};
// Loads one group: an override in the cloud, else the local file, else the cloud copy. A
// damaged local file is left as it is and the cloud copy read instead; a damaged cloud copy is
// first copied aside in the cloud (DAMAGED_SUFFIX), then the group answers Absent. Nothing
// that could not be read is answered Absent. What becomes of the damaged copies once the
// player knows is the caller's (SetAside_localData, zavod_data::Save_empty).
engine::Task<Loaded> Load(std::string saveKey);

}  // namespace qm::userData_transfer
