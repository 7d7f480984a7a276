// A ten-wave stage simulated headless: a guest far into the game (strong units, the life
// stone's research, the first fifteen general stages cleared) opens general stage 16 with the
// stage map's tab, its units dragged from the deck onto the map by a script as the points come
// in, until the stage is cleared or lost. A run that does not clear all ten waves fails, since
// its figure would not be a whole stage's. The figure is simulated seconds
// (game time) per wall second, once at the battle's fastest speed button (3x) and once with
// every frame at the longest game step the engine allows (its cap on one frame's game time),
// each in a fresh game. Frames run back to back on the virtual clock, nothing is drawn.
//
// Run it on one core:
//   taskset -c 14 build/default/bench/stage_sim
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameSession.h"
#include "StagePlay.h"
#include "Timings.h"
#include "engine/Time.h"
#include "playerdata/userData_stats.h"
#include "sheets/json_wave.h"

namespace {

constexpr int kStage = 15;                // general stage 16: ten waves of 28 s
constexpr double kMaxGameSeconds = 1200;  // far beyond the stage's length

// Arrow towers, the most damage a point buys, around the base: first a column below the left
// end of the wall above it, where the road comes out of its last gap and turns to the base,
// then the base's right side and the ground below it.
std::vector<bench::Placement> Script() {
    const engine::Vec2 spots[] = {
        {-60, -78}, {-60, -102}, {-60, -126}, {-40, -140}, {-60, -150}, {-40, -115}, {40, -80},  {60, -80},
        {50, -110}, {0, -145},   {60, -135},  {-40, -160}, {40, -160},  {-20, -160}, {20, -160},
    };
    std::vector<bench::Placement> out;
    for (const engine::Vec2& at : spots) out.push_back({0, at});
    return out;
}

bool RunOnce(const char* name, bench::StagePlay::Speed speed) {
    bench::GameSession session;
    session.ReachLobbyAsGuest();
    bench::StrongPlayer();
    qm::userData::cleared_stage_id_general(kStage - 1);  // the stages before it cleared
    bench::StagePlay play(session);
    const bench::StageResult r = play.Play("general", kStage, Script(), speed, kMaxGameSeconds);
    const int waveMax = qm::json_wave::wave_max("general", kStage);
    // A lost battle ends in the wave it was lost in; a clear has played every wave.
    const int wavesCleared = r.cleared ? r.waves : std::max(0, r.waves - 1);
    const bench::Stats frame = bench::Summarise(r.frameUs.empty() ? std::vector<double>{0} : r.frameUs);
    std::printf("%s:\n", name);
    std::printf("  stage %d of general, %s in wave %d of %d: %d waves cleared, %d units placed\n", kStage + 1,
                r.cleared ? "cleared"
                : r.ended ? "lost"
                          : "cut off",
                r.waves, waveMax, wavesCleared, r.placed);
    std::printf("  %.1f s of game time in %.3f s of wall time, %ld frames (median %.3f ms, p99 %.3f ms)\n",
                r.gameSeconds, r.wallSeconds, r.frames, frame.median / 1000, frame.p99 / 1000);
    std::printf("  %.0f x real time  (goal: at least 300 x, over all %d waves)\n",
                r.gameSeconds / r.wallSeconds, waveMax);
    if (wavesCleared < waveMax) std::printf("  NOT A WHOLE STAGE: the figure does not count\n");
    if (session.errorCount() > 0) {
        std::printf("  error lines logged: %ld, the first:\n", session.errorCount());
        for (const auto& e : session.errors()) std::printf("    %s\n", e.c_str());
    }
    return session.errorCount() == 0 && wavesCleared == waveMax;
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
