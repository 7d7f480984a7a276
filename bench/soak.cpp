// Two hundred stages played back to back headless in one game, as one player would: from the
// stage map into a battle, units placed by a script, the battle cleared or lost, the result
// dialog (and the reward window) closed, back on the stage map for the next. Four kinds of
// stage take turns, each open to the player once the stages before it are cleared: the first
// two general stages defended well enough to clear, the second with a single obstacle that is
// lost, and the third defended.
// Every death-stone shortfall is topped up through the game's own resource grant.
//
// After each stage, on the stage map, it reads the resident memory and what the battle must
// have given back: live runtime ids, scene objects and components, unfinished steps, the
// minimap's dots, placed units, and the objects left on the battle's layers. It prints the
// first and last stages' figures, the memory after the first ten stages and at the end, and
// the median frame of each kind's first and last stage. Error lines are counted.
//
// Run it on one core:
//   taskset -c 14 build/default/bench/soak [--stages N]
// To see what grows: with SOAK_QUICK_EXIT=1 it ends without tearing the game down, so heaptrack
// lists everything still held at the end as leaked; compare a short and a long run:
//   SOAK_QUICK_EXIT=1 heaptrack -o /tmp/s20 build/default/bench/soak --stages 20   (and 60 to /tmp/s60)
//   heaptrack_print -d /tmp/s20.zst /tmp/s60.zst
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "StagePlay.h"
#include "Timings.h"
#include "battle/Minimap.h"
#include "battle/Units.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/ObjectMemory.h"
#include "engine/Scene.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"

namespace {

constexpr double kMaxGameSeconds = 1800;

struct Kind {
    const char* name;
    const char* mapType;
    int stage;
    bool defend;  // the whole script, or one obstacle far from the road
};
const Kind kKinds[] = {
    {"general 1, defended", "general", 0, true},
    {"general 2, defended", "general", 1, true},
    {"general 2, one obstacle", "general", 1, false},
    {"general 3, defended", "general", 2, true},
};

// What a stage must leave behind once the stage map is back.
struct Leftovers {
    long rssKb = 0;
    // bytes malloc hands out right now: flat while rss grows means the allocator keeps pages
    long heapKb = 0;
    long sqliteKb = 0;      // part of the heap held by the stores' page caches (bounded by their cache size)
    size_t runtimeIds = 0;  // live battle ids and ids waiting for release
    size_t objects = 0;
    size_t components = 0;
    // object memory blocks in use (objects, components and their records), and carved so far
    size_t blocks = 0;
    size_t carved = 0;
    size_t steps = 0;
    size_t dots = 0;
    size_t units = 0;
    size_t onLayers = 0;  // children of the battle world's enemy, ally, bullet and fx layers
};

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Leftovers Measure(engine::Runtime& rt) {
    Leftovers l;
    l.rssKb = ResidentKb();
    l.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
    l.sqliteKb = static_cast<long>(sqlite3_memory_used() / 1024);
    l.runtimeIds = qm::UniqueIds::ids.size() + qm::UniqueIds::ids_del.size();
    engine::SceneRoot().Walk([&](engine::GameObject&) { ++l.objects; });
    l.components = engine::detail::SceneCore::Current()->LiveComponentCount();
    const engine::detail::ObjectMemoryCounts memory = engine::detail::CountObjectMemory();
    l.blocks = memory.inUse;
    l.carved = memory.carved;
    l.steps = rt.scheduler().UnfinishedStepCount();
    l.dots = qm::Minimap::pools.size();
    l.units = qm::Units::data.size();
    if (engine::GameObject* ingame = qm::v::trIngame())
        for (const char* layer : {"layout/enemy", "layout/ally", "layout/bullet", "layout/fx"})
            if (engine::GameObject* o = engine::Find(*ingame, layer)) l.onLayers += o->childCount();
    return l;
}

void Print(const char* when, const Leftovers& l) {
    std::printf(
        "  %-22s rss %7.1f MB  heap in use %7.1f MB (sqlite %5.1f MB)  ids %zu  objects %zu  components %zu  "
        "blocks %zu of %zu  steps %zu  dots %zu  units %zu  "
        "on battle layers %zu\n",
        when, static_cast<double>(l.rssKb) / 1024, static_cast<double>(l.heapKb) / 1024,
        static_cast<double>(l.sqliteKb) / 1024, l.runtimeIds, l.objects, l.components, l.blocks, l.carved,
        l.steps, l.dots, l.units, l.onLayers);
}

// Placements relative to the base: the defence around it, or one obstacle in a corner.
std::vector<bench::Placement> Script(bool defend, engine::Vec2 base) {
    if (!defend) return {{10, {base.x - 60, base.y + 50}}};
    const std::pair<int, engine::Vec2> spots[] = {
        {0, {-50, 20}}, {0, {50, 20}},   {7, {-50, -30}}, {8, {50, -30}}, {0, {-90, 0}},
        {7, {90, 0}},   {0, {-50, -70}}, {8, {50, -70}},  {7, {0, -60}},  {0, {-90, -50}},
    };
    std::vector<bench::Placement> out;
    for (const auto& [id, d] : spots) out.push_back({id, {base.x + d.x, base.y + d.y}});
    return out;
}

// Death stones back to a full stock when fewer than a battle's price are left.
void TopUp(bench::GameSession& s) {
    auto read = qm::Resource::getValue("stone_death");
    if (!s.runtime().RunUntil([&] { return read.IsDone(); }, 30)) return;
    const std::optional<int> stones = read.Result();
    if (!stones || *stones >= 20) return;
    auto grant = qm::Resource::Increase("stone_death", 100 - *stones);
    s.runtime().RunUntil([&] { return grant.IsDone(); }, 30);
}

}  // namespace

int main(int argc, char** argv) {
    int stages = 200;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--stages")) stages = std::atoi(argv[i + 1]);

    bench::GameSession session;
    session.ReachLobbyAsGuest();
    bench::StrongPlayer();
    bench::StagePlay play(session);
    const Leftovers lobby = Measure(session.runtime());

    std::vector<Leftovers> after;
    std::vector<double> medianMs;
    int cleared = 0, lost = 0, cut = 0;
    const auto wall0 = bench::Clock::now();
    for (int k = 0; k < stages; ++k) {
        const Kind& kind = kKinds[k % 4];
        TopUp(session);
        const engine::Vec2 base =
            kind.mapType == std::string("tiny") ? engine::Vec2{0, -50} : engine::Vec2{0, -100};
        const bench::StageResult r = play.Play(kind.mapType, kind.stage, Script(kind.defend, base),
                                               bench::StagePlay::Speed::Fastest, kMaxGameSeconds);
        if (!r.ended) {
            ++cut;
            std::fprintf(stderr, "stage %d (%s) did not end within %.0f s of game time\n", k + 1, kind.name,
                         kMaxGameSeconds);
            return 1;
        }
        (r.cleared ? cleared : lost)++;
        play.BackToLobby();
        after.push_back(Measure(session.runtime()));
        medianMs.push_back(bench::Summarise(r.frameUs).median / 1000);
    }
    const double wall = bench::Micros(wall0, bench::Clock::now()) / 1e6;

    std::printf("%d stages in %.1f s of wall time: %d cleared, %d lost, %d cut off\n", stages, wall, cleared,
                lost, cut);
    std::printf(
        "left behind on the stage map (ids, objects and the rest should match the lobby's before "
        "the first battle or after the first stage):\n");
    Print("lobby, before battles", lobby);
    for (int k : {0, 1, 9, stages / 2 - 1, stages - 1})
        if (k >= 0 && k < stages) Print(("after stage " + std::to_string(k + 1)).c_str(), after[k]);
    if (stages > 10) {
        const double grew = static_cast<double>(after.back().rssKb - after[9].rssKb) / 1024;
        const double heapGrew = static_cast<double>(after.back().heapKb - after[9].heapKb) / 1024;
        const double sqliteGrew = static_cast<double>(after.back().sqliteKb - after[9].sqliteKb) / 1024;
        std::printf(
            "resident memory from stage 10 to stage %d: %+.1f MB (heap in use %+.1f MB, of it sqlite %+.1f "
            "MB)\n",
            stages, grew, heapGrew, sqliteGrew);
    }
    std::printf("median frame of a kind's first and last stage (same stage, same script):\n");
    for (int kind = 0; kind < 4 && kind < stages; ++kind) {
        int last = kind;
        while (last + 4 < stages) last += 4;
        std::printf("  %-26s stage %3d: %.3f ms   stage %3d: %.3f ms\n", kKinds[kind].name, kind + 1,
                    medianMs[kind], last + 1, medianMs[last]);
    }
    std::printf("error lines logged: %ld\n", session.errorCount());
    for (const auto& e : session.errors()) std::printf("  %s\n", e.c_str());
    if (std::getenv("SOAK_QUICK_EXIT")) _exit(session.errorCount() > 0 ? 1 : 0);
    return session.errorCount() > 0 ? 1 : 0;
}
