// A ten-wave stage simulated headless: a guest with a deck of strong units plays general
// stage 16 from the stage map, its units dragged from the deck onto the map by a script as
// the points come in, until the stage is cleared or lost. The figure is simulated seconds
// (game time) per wall second, once at the battle's fastest speed button (3x) and once with
// every frame at the longest game step the engine allows (its cap on one frame's game time),
// each in a fresh game. Frames run back to back on the virtual clock, nothing is drawn.
//
// Run it on one core:
//   taskset -c 14 build/default/bench/stage_sim
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameSession.h"
#include "StagePlay.h"
#include "Timings.h"
#include "economy/ItemManager_generator.h"
#include "engine/Time.h"
#include "playerdata/userData.h"
#include "sheets/json_wave.h"

namespace {

constexpr int kStage = 15;                // general stage 16: ten waves of 28 s
constexpr double kMaxGameSeconds = 1200;  // far beyond the stage's length

// The new player's deck (obstacle, arrow, ground spike, cannon, fireball) at the top grade,
// and every guide seen.
void StrongPlayer() {
    for (int topic : {10, 20, 40, 50, 60, 70, 80, 100, 110}) qm::userData::Set_complete_tutorial(topic);
    auto& units = qm::userData::data_myItems["unit"];
    for (auto it = units.begin(); it != units.end(); ++it)
        it.value() = qm::ItemManager_generator::get_unit_stats(it.key(), 6);
}

// Towers around the base of a general map (the base stands at (0, -100), the road reaches it
// from above), the cheap arrows first.
std::vector<bench::Placement> Script() {
    const std::pair<int, engine::Vec2> spots[] = {
        {0, {-50, -80}}, {0, {50, -80}},    {7, {-50, -130}}, {8, {50, -130}},  {0, {-90, -100}},
        {7, {90, -100}}, {0, {-50, -170}},  {8, {50, -170}},  {7, {0, -160}},   {0, {-90, -150}},
        {0, {90, -150}}, {8, {-130, -120}}, {7, {130, -120}}, {0, {-130, -80}}, {0, {130, -80}},
    };
    std::vector<bench::Placement> out;
    for (const auto& [id, at] : spots) out.push_back({id, at});
    return out;
}

bool RunOnce(const char* name, bench::StagePlay::Speed speed) {
    bench::GameSession session;
    session.ReachLobbyAsGuest();
    StrongPlayer();
    bench::StagePlay play(session);
    const bench::StageResult r = play.Play("general", kStage, Script(), speed, kMaxGameSeconds);
    const bench::Stats frame = bench::Summarise(r.frameUs.empty() ? std::vector<double>{0} : r.frameUs);
    std::printf("%s:\n", name);
    std::printf("  stage %d of general, %s after %d of %d waves, %d units placed\n", kStage + 1,
                r.cleared ? "cleared"
                : r.ended ? "lost"
                          : "cut off",
                r.waves, qm::json_wave::wave_max("general", kStage), r.placed);
    std::printf("  %.1f s of game time in %.3f s of wall time, %ld frames (median %.3f ms, p99 %.3f ms)\n",
                r.gameSeconds, r.wallSeconds, r.frames, frame.median / 1000, frame.p99 / 1000);
    std::printf("  %.0f x real time  (goal: at least 300 x)\n", r.gameSeconds / r.wallSeconds);
    if (session.errorCount() > 0) {
        std::printf("  error lines logged: %ld, the first:\n", session.errorCount());
        for (const auto& e : session.errors()) std::printf("    %s\n", e.c_str());
    }
    return session.errorCount() == 0;
}

// Each run in a child process of its own, so that nothing one game keeps in static state
// (the loaded sound clips, for one) reaches the next.
bool RunApart(const char* name, bench::StagePlay::Speed speed) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool ok = RunOnce(name, speed);
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    bool ok = RunApart("at the fastest speed button (3x, 1/20 s of game time a frame)",
                       bench::StagePlay::Speed::Fastest);
    ok &= RunApart("at the engine's cap (1/3 s of game time a frame)", bench::StagePlay::Speed::EngineCap);
    return ok ? 0 : 1;
}
