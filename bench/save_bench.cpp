// Cost on the main thread of one save call of an owned-item group of 1,000 items
// (userData::Save_myItems: the save JSON with its key codes, handed to the data folder's file
// writer, which packs it with Gzip and Base64 and writes it), on a fresh data folder, beside
// what the same save costs when the main thread packs and writes the file itself (the
// temporary file written and flushed, renamed over the group file, the folder synced) as it
// did before the writer thread:
//
//   taskset -c 14 build/default/bench/save_bench [saves] [folder]
//
// Spaced saves wait for the writer between calls (the time from the call until the file is on
// disk is printed too); a burst makes its calls back to back while the writer runs beside
// them. The build of the save JSON is timed beside the same text through the general JSON
// writer, which must come out byte for byte the same. Each line gives the median, the 99th
// percentile and the mean in microseconds.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Timings.h"
#include "core/ValueJson.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/format/JsonWriter.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Storage.h"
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

// A store like a long-played account's: parts, magic stones and units with their full records.
void FillItems() {
    userData::data_myItems.clear();
    const char* categories[] = {"part", "magicstone", "unit", "artifact"};
    for (int i = 0; i < kItems; ++i) {
        const char* category = categories[i % 4];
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
        userData::data_myItems[category][i] = std::move(r);
    }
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

// One save call of the changed group, timed; false when it did not complete at once.
bool TimedSave(int i, std::vector<double>& calls) {
    userData::data_myItems["part"][0]["level_id"] = Value(i % 30);
    auto t0 = Clock::now();
    auto save = userData::Save_myItems();
    calls.push_back(Micros(t0, Clock::now()));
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

    std::vector<double> spaced, onDisk, burst, jsons, general, packs, direct;
    const std::string target = files.FullPath(userData_transfer::GetPath_saveFile("my_items"));
    const std::string temp = files.FullPath(userData_transfer::GetPath_saveFile_temp("my_items"));
    size_t bytes = 0, jsonBytes = 0;
    for (int i = 0; i < count; ++i) {
        auto t0 = Clock::now();
        if (!TimedSave(i, spaced)) return std::fprintf(stderr, "the save call did not complete at once\n"), 1;
        files.Flush();
        onDisk.push_back(Micros(t0, Clock::now()));
        runtime.Frame();

        // The yardstick: the same save built, packed and written on the main thread.
        auto t1 = Clock::now();
        const std::string json = zavod_data::getSaveData("my_items");
        auto t2 = Clock::now();
        const std::string value = zavod_data::Pack(json);
        auto t3 = Clock::now();
        std::string error;
        if (!engine::AtomicFile::WriteVia(temp, target, value, 0600, &error))
            return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        direct.push_back(Micros(t1, Clock::now()));
        jsons.push_back(Micros(t1, t2));
        packs.push_back(Micros(t2, t3));
        bytes = value.size();
        jsonBytes = json.size();

        auto t4 = Clock::now();
        const std::string same = GeneralWriterJson();
        general.push_back(Micros(t4, Clock::now()));
        if (same != json) return std::fprintf(stderr, "the general writer wrote another text\n"), 1;
    }
    for (int i = 0; i < count; ++i)
        if (!TimedSave(i, burst)) return std::fprintf(stderr, "the save call did not complete at once\n"), 1;
    userData_transfer::FlushWrites();
    runtime.Frame();

    // What the last save left on disk is the last version, whole.
    const std::string expected = zavod_data::getSaveValue("my_items");
    if (files.ReadText(userData_transfer::GetPath_saveFile("my_items")) != expected)
        return std::fprintf(stderr, "the group file does not hold the last save\n"), 1;
    for (const auto& line : engine::LogLines())
        if (line.level == engine::LogLevel::Error) return std::fprintf(stderr, "%s\n", line.text.c_str()), 1;

    std::printf(
        "save call of a my_items group of %d items (%zu bytes of JSON, %zu packed), %d saves, folder %s\n",
        kItems, jsonBytes, bytes, count, root.c_str());
    Line("main thread: save call, spaced", Summarise(spaced));
    Line("main thread: save call, burst", Summarise(burst));
    Line("  of which building the save JSON", Summarise(jsons));
    Line("yardstick: that JSON through the general writer", Summarise(general));
    Line("packing it (Gzip, Base64: on the writer thread)", Summarise(packs));
    Line("from the call until the file is on disk", Summarise(onDisk));
    Line("yardstick: the same save written on the main thread", Summarise(direct));
    std::printf("  goal: the save call at most 1000 us at p99\n");
    storage.reset();
    if (argc <= 2) std::filesystem::remove_all(root);
    return 0;
}
