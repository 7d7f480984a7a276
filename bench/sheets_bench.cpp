// Load time of a large data sheet through the game's loaders, next to a plain RapidJSON DOM
// parse of the same bytes. The sheet is generated here (about 3 MB of rows shaped like the
// game's: units, upgrades, waves, enemies, quests, resources, parts, magic stones, shop).
//
//   build/default/bench/sheets_bench
//
// Pin it to an idle core on a busy machine (taskset -c N build/default/bench/sheets_bench).
// Prints Google Benchmark's table, then the ratio of the game's load to RapidJSON (goal: at
// most 1.0) from the benchmarks' median and fastest runs and from runs taken in turns, and
// where the time goes (the sheet reader, the tables).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <algorithm>
#include <chrono>
#include <functional>

#include <fmt/format.h>

#include "engine/Log.h"
#include "sheets/SheetReader.h"
#include "sheets/json.h"
#include "sheets/json_unit.h"

namespace {

// Builds one sheet row as a JSON object. Values are pasted in as they come, so the caller decides
// the JSON type: bare text gives a number, text passed through Q gives a string. Cells id = 7 and
// use = Q("o") give {"id": 7, "use": "o"}. The cells keep the order they are listed in.
std::string Row(std::initializer_list<std::pair<const char*, std::string>> cells) {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : cells) {
        // The separator goes before a cell and is left out for the first, so no comma trails the
        // last cell, which JSON would not allow.
        out += fmt::format("{}\"{}\": {}", first ? "" : ", ", k, v);
        first = false;
    }
    return out + "}";
}

// Adds the quotes and nothing else: the text is not escaped, so it must hold no quote, backslash
// or control character. Q("") gives an empty JSON string, which is how a blank cell is written
// here.
std::string Q(const std::string& s) {
    return "\"" + s + "\"";
}

// Appends a named array of `count` rows to `out`, calling `row` with 0 to count - 1. `out` must
// already hold the sheet's opening.
void Array(std::string& out, const char* name, int count, const std::function<std::string(int)>& row) {
    // The opening "{\n" is two characters long, so a size above 2 means an earlier array is there
    // and a comma is due. A longer opening in MakeDataSheet would put a comma before the first
    // array and break the JSON.
    out += fmt::format("{}\"{}\": [\n", out.size() > 2 ? ",\n" : "", name);
    for (int i = 0; i < count; ++i) out += (i ? ",\n" : "") + row(i);
    out += "\n]";
}

// Uses no random numbers, so each run of the program measures the same bytes. The nine arrays hold
// 10,500 rows, whose cells mix bare numbers, quoted numbers, percentages, blanks and comma lists.
// Changing a count or a cell changes the workload, and times taken before and after no longer
// compare.
std::string MakeDataSheet() {
    std::string s = "{\n";
    // Here reward_weight is a quoted number that cycles from "0" to "4", while id and
    // label_name_id are bare numbers that differ in each row.
    Array(s, "part", 1000, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"stat_type", Q("atk")},
                    {"stat_amount", Q("5%")},
                    {"stat_target", Q("all")},
                    {"level_id_max", "4"},
                    {"upgrade_level", Q("upgrade_3")},
                    {"reward_weight", Q(std::to_string(i % 5))},
                    {"grade_1", Q("atk_2")},
                    {"grade_2", Q("atk_3")},
                    {"grade_3", Q("hp_4")},
                    {"grade_4", Q("range_5")},
                    {"label_name_id", std::to_string(2000 + i)}});
    });
    // The widest rows of the sheet. Every tenth one is a lifetower, 150 of the 1,500, and the rest
    // are towers.
    Array(s, "unit", 1500, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"type", Q(i % 10 == 0 ? "lifetower" : "tower")},
                    {"hp", "120.5"},
                    {"atk", Q("12")},
                    {"atk_cool", "1.25"},
                    {"range", "3"},
                    {"splash_radius", Q("")},
                    {"move_speed", Q("")},
                    {"crit_chance", Q("12.5%")},
                    {"bullet_speed", "8"},
                    {"atk_double_chance", Q("20%")},
                    {"produce_life", Q("")},
                    {"produce_gem", Q("")},
                    {"enemy_slow", "0.2"},
                    {"bounce_chance", Q("")},
                    {"stun", Q("")},
                    {"dir", "4"},
                    {"part_slot", "2"},
                    {"level_id_max", "19"},
                    {"price_spawn", "3"},
                    {"place_width", "1"},
                    {"grade_0", Q("upgrade_1")},
                    {"grade_1", Q("upgrade_2")},
                    {"grade_2", Q("upgrade_3")},
                    {"grade_3", Q("upgrade_4")},
                    {"grade_4", Q("upgrade_5")},
                    {"grade_5", Q("upgrade_6")},
                    {"grade_6", Q("upgrade_7")},
                    {"upgrade_0", Q("upgrade_15")},
                    {"upgrade_1", Q("")},
                    {"upgrade_2", Q("upgrade_16")},
                    {"price_upgrade_0", "30"},
                    {"price_upgrade_1", Q("")},
                    {"price_upgrade_2", "50"},
                    {"upgrade_max", "5"},
                    {"range_type", Q("circle")},
                    {"target_type", Q("both")},
                    {"upgrade_level", Q("upgrade_2")},
                    {"label_name_id", std::to_string(1000 + i)},
                    {"label_desc_id", std::to_string(5000 + i)}});
    });
    // The amount alternates between "15" on even ids and "15%" on odd ones, so both spellings come
    // up 1,500 times.
    Array(s, "upgrade", 3000, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"buff_key", Q("atk")},
                    {"buff_amount", Q(i % 2 ? "15%" : "15")},
                    {"label_name_id", "100"},
                    {"label_desc_id", "101"}});
    });
    // The lists are single quoted strings with commas inside, not JSON arrays, so to a JSON parser
    // each is one string cell. The three fixed_ lists have six entries each.
    Array(s, "wave_general", 1000, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"wave_max", "30"},
                    {"wave_duration", "20"},
                    {"enemy_min", "5"},
                    {"enemy_max", "40"},
                    {"map_id", std::to_string(i % 10)},
                    {"start_hp", "120"},
                    {"fixed_wave", Q("5,10,15,20,25,30")},
                    {"fixed_enemy", Q("11,12,13,14,15,16")},
                    {"fixed_count", Q("3,3,2,2,1,1")},
                    {"default_enemy", Q("1,2,3,4,5,6,7")},
                    {"default_enemy_first", Q("1,2")}});
    });
    // These rows differ only in their id.
    Array(s, "zombie", 1000, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"range", "1"},
                    {"move_speed", "12"},
                    {"atk_weight", Q("1.5")},
                    {"hp_weight", Q("200%")},
                    {"cool_attack", "2"},
                    {"boss", Q("")},
                    {"label_name_id", "100"},
                    {"label_desc_id", "101"},
                    {"label_desc_speed_id", "102"},
                    {"label_desc_hp_id", "103"},
                    {"desc_resistance", Q("Fire -50%")},
                    {"skill", Q("fly,egg,shift")}});
    });
    // i % 3 is zero for 0, 3, 6 and so on, so 334 of the 1,000 rows are adwatch and the rest kill.
    Array(s, "quest", 1000, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"type", Q("daily")},
                    {"progress_type", Q(i % 3 ? "kill" : "adwatch")},
                    {"progress_max", "10"},
                    {"reward", Q("resource_3")},
                    {"reward_amount", "2"},
                    {"target_value", Q("")},
                    {"label_name_id", "100"}});
    });
    // The blanks inside " 1 000" and after "gem_200 " are part of the data; tidying them away
    // would change the input the loaders are given.
    Array(s, "shop", 500, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"category", Q("package")},
                    {"cooltime", Q("")},
                    {"price_type", Q("gem")},
                    {"price_amount", Q(" 1 000")},
                    {"price_amount_discount", Q("")},
                    {"limit_count", Q("")},
                    {"limit_day", Q("20250301")},
                    {"reward", Q("gem_200 ")},
                    {"reward_1", Q("")},
                    {"reward_2", Q("resource_3")},
                    {"label_name_id", Q("102")},
                    {"label_desc_id", "101"}});
    });
    // Unlike the other text cells, `key` is different in each row, from resource_key_0 to
    // resource_key_999.
    Array(s, "resource", 1000, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"key", Q("resource_key_" + std::to_string(i))},
                    {"type", Q(i % 2 ? "material" : "box")},
                    {"fusion_price", "10"},
                    {"result_amount", "1"},
                    {"fusion_result", Q("")},
                    {"reward_item_id", Q("")},
                    {"reward_type", Q("unit")},
                    {"label_name_id", "100"},
                    {"label_desc_id", "101"}});
    });
    Array(s, "magicstone", 500, [](int i) {
        return Row({{"id", std::to_string(i)},
                    {"use", Q("o")},
                    {"gacha_level", std::to_string(i % 4)},
                    {"attribute", Q("fire")},
                    {"attribute_name_id", Q("101")},
                    {"stat_type", Q("atk")},
                    {"stat_amount", Q("3%")},
                    {"stat_target", Q("all")},
                    {"label_name_id", "100"},
                    {"grade_1", Q("upgrade_1")},
                    {"grade_2", Q("skill_3")},
                    {"grade_3", Q("atk_2")}});
    });
    // The last array leaves no comma behind, because Array writes the separator only when a
    // further array starts, so the object can be closed directly.
    return s + "\n}\n";
}

// Builds the sheet on the first call and returns the same string from then on. main makes that
// first call when it prints the size, so the building falls in no timed loop.
const std::string& Sheet() {
    static const std::string sheet = MakeDataSheet();
    return sheet;
}

void BM_RapidJsonDom(benchmark::State& state) {
    const std::string& text = Sheet();
    for (auto _ : state) {
        // The document is made and destroyed inside the loop, so allocating and freeing the DOM
        // count towards the time. The parse does not work in place, so the text stays intact for
        // the next iteration.
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) state.SkipWithError("rapidjson rejected the sheet");
        benchmark::DoNotOptimize(doc.MemberCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Times the sheet reader alone on the same bytes. main subtracts its fastest run from that of the
// game's loaders to estimate the cost of the tables.
void BM_SheetReader(benchmark::State& state) {
    const std::string& text = Sheet();
    for (auto _ : state) {
        qm::SheetDocument doc("data", text);
        if (!doc.ok()) state.SkipWithError("the sheet reader rejected the sheet");
        benchmark::DoNotOptimize(doc.columnCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_GameLoaders(benchmark::State& state) {
    // Made before the loop, so that preparing the loaders' input is not timed.
    const qm::json::Sheets sheets = {{"data", Sheet()}};
    for (auto _ : state) {
        if (!qm::json::ParsingSheets(sheets)) state.SkipWithError("the loaders rejected the sheet");
        // This table lives outside the loop, so from the second iteration on a load starts from
        // what the one before left there, unlike the two benchmarks above, which start with a new
        // document.
        benchmark::DoNotOptimize(qm::json_unit::data.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sheet().size()));
}

// main finds the results by these function names and prints them as milliseconds, so a renamed
// benchmark or another unit must be followed up there.
BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameLoaders)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration, the median and the fastest of the
// repetitions, for the closing summary. On a loaded machine the fastest run is the one least
// disturbed by other work.
class Reporter : public benchmark::ConsoleReporter {
  public:
    // Zero stands for "no run seen yet" in both fields.
    struct Times {
        double median = 0;
        double best = 0;
    };
    // Handles single runs and aggregates in whichever calls they arrive. With single runs of 41,
    // 38 and 40 ms, `best` goes 41, 38, 38, while `median` holds 41 until the median aggregate
    // replaces it with 40.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            Times& t = times[r.run_name.function_name];
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                t.median = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Iteration) {
                double time = r.GetAdjustedRealTime();
                t.best = t.best > 0 ? std::min(t.best, time) : time;
                if (t.median == 0) t.median = time;  // a single repetition has no aggregates
            }
        }
        // The table shows the aggregates only (every run when there is a single one).
        std::vector<Run> shown;
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate || runs.size() == 1) shown.push_back(r);
        ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, Times> times;  // in the run's time unit (milliseconds)
};

// The two loads taken in turns, one of each per round, keeping each one's fastest single run.
// On a machine whose load changes from second to second, runs taken side by side compare
// better than benchmarks run one after the other.
struct Paired {
    double rapid = 0;
    double loaders = 0;
};

// Needs at least one round; with none, both times stay zero and the caller's ratio has no meaning.
Paired RunPaired(int rounds) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const std::string& text = Sheet();
    const qm::json::Sheets sheets = {{"data", text}};
    Paired best;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        {
            // The inner scope destroys the document before t1 is taken, so freeing the DOM counts
            // as RapidJSON's time, as it does in BM_RapidJsonDom.
            rapidjson::Document doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.MemberCount());
        }
        auto t1 = Clock::now();
        bool loaded = qm::json::ParsingSheets(sheets);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(loaded);
        double rapid = ms(t1 - t0), loaders = ms(t2 - t1);
        // The first round is taken as it is: `best` starts at zero, and a minimum with zero would
        // never leave it.
        best.rapid = i ? std::min(best.rapid, rapid) : rapid;
        best.loaders = i ? std::min(best.loaders, loaders) : loaders;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogEcho(false);
    // Nine repetitions by default (the machine may be busy); flags given later win.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    // Goes right after the program name, ahead of the user's flags. `args` points into
    // `repetitions`, so that string must stay alive and unchanged while the flags are parsed.
    args.insert(args.begin() + 1, repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    std::printf("data sheet: %.2f MB\n", static_cast<double>(Sheet().size()) / (1024.0 * 1024.0));
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    // Gives zeros for a benchmark that did not run, for instance one left out by
    // --benchmark_filter, and adds no entry to the map.
    auto at = [&](const char* name) { return t.contains(name) ? t.at(name) : Reporter::Times{}; };
    Reporter::Times rapid = at("BM_RapidJsonDom"), reader = at("BM_SheetReader"),
                    loaders = at("BM_GameLoaders");
    // Both sides of the ratio are needed. Without either one the summary and the paired rounds are
    // skipped, and only the table is printed.
    if (rapid.best > 0 && loaders.best > 0) {
        std::printf("\ngame loaders / RapidJSON DOM (goal at most 1.00):\n");
        std::printf("  median  %6.2f ms / %5.2f ms = %.2f times\n", loaders.median, rapid.median,
                    loaders.median / rapid.median);
        std::printf("  fastest %6.2f ms / %5.2f ms = %.2f times\n", loaders.best, rapid.best,
                    loaders.best / rapid.best);
        // The tables' share is a difference, not a measurement: with loaders at 9 ms and the
        // reader at 6 ms it prints 3 ms. The two figures come from separate runs, so noise in
        // either one shows up in it.
        std::printf("of which (fastest): sheet reader %.2f ms, tables %.2f ms\n", reader.best,
                    loaders.best - reader.best);
        constexpr int kRounds = 200;
        Paired paired = RunPaired(kRounds);
        std::printf("  paired  %6.2f ms / %5.2f ms = %.2f times (fastest of %d rounds taken in turns)\n",
                    paired.loaders, paired.rapid, paired.loaders / paired.rapid, kRounds);
    }
    benchmark::Shutdown();
    return 0;
}
