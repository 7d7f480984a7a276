// Cost on the main thread of one save call of an owned-item group of 1,000 items
// (userData::Save_myItems: the save JSON with its key codes, handed to the data folder's file
// writer, which packs it with Gzip and Base64 and writes it), on a fresh data folder, beside
// what the same save cost when the main thread built the whole text and handed it to the
// writer (before the kept item texts), and when it built, packed and wrote the file itself
// (the temporary file written and flushed, renamed over the group file, the folder synced) as
// it did before the writer thread:
//
//   taskset -c 8 build/default/bench/save_bench [saves] [folder]
//
// Between two saves the store changes as it does in play: one to four items change a stat or
// two (a level, an exp, an equip, a slot), and every tenth save adds an item or takes one away.
// Spaced saves wait for the writer between calls (the time from the call until the file is on
// disk is printed too), and the file then on disk must be the whole store's text, packed;
// a burst makes its calls back to back while the writer runs beside them. Every call is timed
// on the wall clock and on the main thread's own CPU clock: on a loaded machine a wall p99 is
// mostly the scheduler's, the CPU time is what the call itself costs. Each line gives the
// median, the 99th percentile and the mean in microseconds.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Timings.h"
#include "core/ValueJson.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/format/JsonWriter.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Storage.h"
#include "playerdata/SaveText.h"
#include "playerdata/userData.h"
#include "playerdata/userData_transfer.h"
#include "playerdata/zavod_data.h"
#include "playerdata/zavod_data_convert_myItems.h"

namespace {

using bench::Clock;
using bench::Micros;
using bench::Stats;
using bench::Summarise;
using namespace qm;

constexpr int kItems = 1000;
const char* const kCategories[] = {"part", "magicstone", "unit", "artifact"};

// One item's full record.
userData::ItemStats ItemRecord(const char* category, int i) {
    userData::ItemStats r;
    r["type"] = Value(category);
    r["id"] = Value(i % 37);
    r["grade_id"] = Value(i % 7);
    r["level_id"] = Value(i % 30);
    r["hp"] = Value(100.0f + static_cast<float>(i) * 0.37f);
    r["atk"] = Value(12.5f + static_cast<float>(i % 90) * 0.11f);
    r["cool_atk"] = Value(0.85f);
    r["range"] = Value(3.25f);
    r["critical_rate"] = Value(0.05f * static_cast<float>(i % 5));
    r["stat_type"] = Value(i % 2 ? "atk" : "hp");
    r["stat_amount"] = Value(static_cast<float>(i % 13) * 0.5f);
    r["equipped"] = Value(i % 3 == 0);
    for (int s = 0; s < 3; ++s) r["part_slot_" + std::to_string(s)] = Value(i % 11 == s ? i : -1);
    return r;
}

// A store like a long-played account's: parts, magic stones and units with their full records.
void FillItems() {
    userData::data_myItems.clear();
    for (int i = 0; i < kItems; ++i)
        userData::data_myItems[kCategories[i % 4]][i] = ItemRecord(kCategories[i % 4], i);
}

// What play does to the store between two saves: one to four items change (a level up, an exp
// gain, an equip or a slot), and every tenth save an item is added or one is taken away.
void ChangeItems(int save, std::mt19937& random) {
    auto pick = [&random]() -> userData::ItemStats& {
        for (;;) {
            auto& byId = userData::data_myItems[kCategories[random() % 4]];
            if (byId.empty()) continue;
            return (byId.begin() + static_cast<long>(random() % byId.size())).value();
        }
    };
    const int changed = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changed; ++c) {
        userData::ItemStats& item = pick();
        switch (random() % 4) {
            case 0:
                item["level_id"] = Value(item["level_id"].AsInt() % 30 + 1);
                item["hp"] = Value(item["hp"].AsFloat() * 1.05f);
                break;
            case 1:
                item["atk"] = Value(item["atk"].AsFloat() + 0.25f);
                break;
            case 2:
                item["equipped"] = Value(!item["equipped"].AsBool());
                break;
            default:
                item["part_slot_1"] = Value(static_cast<int>(random() % kItems));
                break;
        }
    }
    if (save % 10 == 5) {
        const char* category = kCategories[random() % 4];
        userData::data_myItems[category][kItems + save] = ItemRecord(category, kItems + save);
    } else if (save % 10 == 0 && save > 0) {
        auto& byId = userData::data_myItems[kCategories[random() % 4]];
        if (!byId.empty()) byId.erase(byId.begin() + static_cast<long>(random() % byId.size()));
    }
}

// The main thread's own CPU time in microseconds.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The yardstick of the text: the same save JSON through the general JSON writer, every text
// looked up in the key-code table as it goes (how the group's text was built before).
std::string GeneralWriterJson() {
    const auto& codes = zavod_data_convert_myItems::SaveTable();
    auto map = [&codes](const std::string& text) { return codes.Map(text); };
    engine::JsonWriter w;
    w.BeginObject();
    for (const auto& [category, byId] : userData::data_myItems) {
        w.Key(codes.Map(category));
        w.BeginObject();
        for (const auto& [id, record] : byId) {
            w.Key(static_cast<int64_t>(id));
            w.BeginObject();
            for (const auto& [k, e] : record) {
                w.Key(codes.Map(k));
                WriteValueJson(w, e, map);
            }
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();
    return w.text();
}

void Line(const char* what, const Stats& s) {
    std::printf("  %-44s median %8.1f us   p99 %8.1f us   mean %8.1f us\n", what, s.median, s.p99, s.mean);
}

// The wall and CPU times of a run of calls.
struct Timed {
    std::vector<double> wall, cpu;
};

// One save call of the group, timed; false when it did not complete at once.
bool TimedSave(Timed& calls) {
    const double c0 = ThreadMicros();
    auto t0 = Clock::now();
    auto save = userData::Save_myItems();
    calls.wall.push_back(Micros(t0, Clock::now()));
    calls.cpu.push_back(ThreadMicros() - c0);
    return save.IsDone();
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const std::optional<std::string> folder = bench::RunFolder(argc > 2 ? argv[2] : nullptr, "save_bench");
    if (!folder) return std::perror("mkdtemp"), 1;
    const std::string& root = *folder;
    engine::SetLogEcho(false);
    engine::Runtime runtime;
    std::optional<engine::Storage> storage(std::in_place, root);
    engine::Files& files = storage->files();
    FillItems();
    // The store comes from a load, as at a start.
    zavod_data::Set_loadData(
        "my_items", SaveText::Whole(userData::data_myItems, &zavod_data_convert_myItems::SaveTable()));

    const auto& codes = zavod_data_convert_myItems::SaveTable();
    const std::string path = userData_transfer::GetPath_saveFile("my_items");
    const std::string target = files.FullPath(path);
    const std::string tempPath = userData_transfer::GetPath_saveFile_temp("my_items");
    const std::string temp = files.FullPath(tempPath);
    std::mt19937 random(23);
    Timed spaced, burst, whole, direct;
    std::vector<double> onDisk, jsons, general, packs;
    size_t bytes = 0, jsonBytes = 0;
    for (int i = 0; i < count; ++i) {
        ChangeItems(i, random);
        auto t0 = Clock::now();
        if (!TimedSave(spaced)) return std::fprintf(stderr, "the save call did not complete at once\n"), 1;
        files.Flush();
        onDisk.push_back(Micros(t0, Clock::now()));
        runtime.Frame();
        const std::optional<std::string> written = files.ReadText(path);

        // The yardstick: the same save built whole, packed and written on the main thread.
        const double c1 = ThreadMicros();
        auto t1 = Clock::now();
        const std::string json = SaveText::Whole(userData::data_myItems, &codes);
        auto t2 = Clock::now();
        const std::string value = zavod_data::Pack(json);
        auto t3 = Clock::now();
        std::string error;
        if (!engine::AtomicFile::WriteVia(temp, target, value, 0600, &error))
            return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        direct.wall.push_back(Micros(t1, Clock::now()));
        direct.cpu.push_back(ThreadMicros() - c1);
        jsons.push_back(Micros(t1, t2));
        packs.push_back(Micros(t2, t3));
        bytes = value.size();
        jsonBytes = json.size();
        if (written != value)
            return std::fprintf(stderr, "save %d: the group file is not the whole store's text\n", i), 1;

        // The save call as it was before the kept texts: the whole text built on the main
        // thread, then handed to the writer.
        const double c5 = ThreadMicros();
        auto t5 = Clock::now();
        if (!files.QueueReplace(tempPath, path, SaveText::Whole(userData::data_myItems, &codes), &error,
                                zavod_data::Pack))
            return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        whole.wall.push_back(Micros(t5, Clock::now()));
        whole.cpu.push_back(ThreadMicros() - c5);
        files.Flush();

        auto t4 = Clock::now();
        const std::string same = GeneralWriterJson();
        general.push_back(Micros(t4, Clock::now()));
        if (same != json) return std::fprintf(stderr, "the general writer wrote another text\n"), 1;
    }
    for (int i = 0; i < count; ++i) {
        ChangeItems(count + i, random);
        if (!TimedSave(burst)) return std::fprintf(stderr, "the save call did not complete at once\n"), 1;
    }
    userData_transfer::FlushWrites();
    runtime.Frame();

    // What the last save left on disk is the last version, whole.
    if (files.ReadText(path) != zavod_data::Pack(SaveText::Whole(userData::data_myItems, &codes)))
        return std::fprintf(stderr, "the group file does not hold the last save\n"), 1;
    for (const auto& line : engine::LogLines())
        if (line.level == engine::LogLevel::Error) return std::fprintf(stderr, "%s\n", line.text.c_str()), 1;

    std::printf(
        "save call of a my_items group of %d items (%zu bytes of JSON, %zu packed), %d saves, folder %s\n",
        kItems, jsonBytes, bytes, count, root.c_str());
    Line("main thread: save call, spaced, wall", Summarise(spaced.wall));
    Line("main thread: save call, spaced, thread CPU", Summarise(spaced.cpu));
    Line("main thread: save call, burst, wall", Summarise(burst.wall));
    Line("main thread: save call, burst, thread CPU", Summarise(burst.cpu));
    Line("yardstick: whole text, then the writer, wall", Summarise(whole.wall));
    Line("yardstick: whole text, then the writer, CPU", Summarise(whole.cpu));
    Line("yardstick: the save on the main thread, wall", Summarise(direct.wall));
    Line("yardstick: the save on the main thread, CPU", Summarise(direct.cpu));
    Line("  of which building the whole save JSON", Summarise(jsons));
    Line("yardstick: that JSON through the general writer", Summarise(general));
    Line("packing it (Gzip, Base64: on the writer thread)", Summarise(packs));
    Line("from the call until the file is on disk", Summarise(onDisk));
    std::printf("  goal: the save call at most 1000 us at p99\n");
    storage.reset();
    if (argc <= 2) std::filesystem::remove_all(root);
    return 0;
}
