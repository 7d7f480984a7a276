// Cost of one queued save call of an owned-item group of 1,000 items (userData::Save_myItems:
// the save JSON with its key codes, Gzip and Base64, the temporary file written and flushed,
// then renamed over the group file), on a fresh data folder:
//
//   build/default/bench/save_bench [saves] [folder]
//
// Prints the median, the 99th percentile and the mean of single save calls in microseconds,
// and the same for building the packed text alone (no file), to show where the time goes.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Timings.h"
#include "engine/Log.h"
#include "engine/storage/Storage.h"
#include "playerdata/userData.h"
#include "playerdata/zavod_data.h"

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

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const std::optional<std::string> folder = bench::RunFolder(argc > 2 ? argv[2] : nullptr, "save_bench");
    if (!folder) return std::perror("mkdtemp"), 1;
    const std::string& root = *folder;
    engine::SetLogEcho(false);
    engine::Storage storage(root);
    FillItems();

    std::vector<double> saves, packs;
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        // A changed item each time, as a real save follows a change.
        userData::data_myItems["part"][0]["level_id"] = Value(i % 30);
        auto t0 = Clock::now();
        auto save = userData::Save_myItems();
        auto t1 = Clock::now();
        if (!save.IsDone()) return std::fprintf(stderr, "the save call did not complete at once\n"), 1;
        saves.push_back(Micros(t0, t1));
        auto t2 = Clock::now();
        bytes = zavod_data::getSaveValue("my_items").size();
        packs.push_back(Micros(t2, Clock::now()));
    }
    for (const auto& line : engine::LogLines())
        if (line.level == engine::LogLevel::Error) return std::fprintf(stderr, "%s\n", line.text.c_str()), 1;

    Stats a = Summarise(saves), b = Summarise(packs);
    std::printf("save call of a my_items group of %d items (%zu bytes packed), %d saves, folder %s\n", kItems,
                bytes, count, root.c_str());
    std::printf("  %-34s median %8.1f us   p99 %8.1f us   mean %8.1f us\n", "userData::Save_myItems",
                a.median, a.p99, a.mean);
    std::printf("  %-34s median %8.1f us   p99 %8.1f us   mean %8.1f us\n",
                "of which building the packed text", b.median, b.p99, b.mean);
    if (argc <= 2) std::filesystem::remove_all(root);
    return 0;
}
