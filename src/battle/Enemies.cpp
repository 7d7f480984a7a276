/*
 * Runs the wave timeline of a battle and looks after the enemies on the field. Start_wave resets
 * the state and composes the first wave; Update counts the time and calls Next, which composes
 * each later wave by adding generator components to the system object. Living enemies are the
 * children of tr_, and once the final wave has been composed an empty tr_ means the battle is won.
 * wave_id counts from 0, while labels and fixed_waves count from 1. Path renewal is queued in
 * repath_ and spread over frames, and End takes everything down.
 */
#include "battle/Enemies.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/Battle_expPoint.h"
#include "battle/Enemy.h"
#include "battle/Enemy_generator_default.h"
#include "battle/Enemy_generator_fixed.h"
#include "battle/Enemy_progress_hp.h"
#include "battle/Map.h"
#include "battle/Minimap.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "lobby/Lobby_map.h"
#include "playerdata/UniqueIds.h"
#include "sheets/json_wave.h"

namespace qm {

namespace {

constexpr float kCountdownSeconds = 15;  // the countdown shows in a wave's last 15 s

void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

Enemies* Enemies::Get() {
    engine::GameObject* system = v::trSystem();
    return system ? system->GetComponent<Enemies>() : nullptr;
}

// Challenge maps have no wave rows of their own here: they borrow those of "tiny" or "general".
// Other names pass through unchanged.
std::string Enemies::Map_type_of(std::string_view selected) {
    if (selected == "challenge_chip" || selected == "challenge_part") return "tiny";
    if (selected == "challenge_tower" || selected == "challenge_artifact") return "general";
    return std::string(selected);
}

// Grows in a straight line from a towards b and cuts off the fraction: a 5, b 20, c 9 and w 5 give
// a share of 0.5, so 12.5 becomes 12. Dividing by c + 1 keeps the last wave, w 8, at a share of
// 0.8, and avoids a division by zero when c is 0.
int Enemies::Count_of_wave(int a, int b, int c, int w) {
    float share = std::clamp(static_cast<float>(w) / static_cast<float>(c + 1), 0.0f, 1.0f);
    return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * share);
}

std::vector<int> Enemies::Candidates_infinite(const std::vector<int>& L, int w, engine::Random& random) {
    if (w > 100) return L;
    int n = static_cast<int>(L.size());
    float t = std::clamp(static_cast<float>(w) / 100.0f, 0.0f, 1.0f);
    // Slides a window of two neighbours along the list: with 12 kinds, w 50 gives i 5 and w 100
    // gives i 10, the last pair. For a list of one, n - 2 is negative and the max brings i back to
    // 0. Above 100 the whole list is used.
    int i = std::max(0, static_cast<int>(t * static_cast<float>(n - 2)));
    std::vector<int> out;
    if (i < n) out.push_back(L[static_cast<size_t>(i)]);
    if (i + 1 < n) out.push_back(L[static_cast<size_t>(i + 1)]);
    // From wave 11 on, half of the waves weight the harder kind double.
    if (w > 10 && random.Value() > 0.5f && i + 1 < n) out.push_back(L[static_cast<size_t>(i + 1)]);
    return out;
}

void Enemies::Awake() {
    if (engine::GameObject* ingame = v::trIngame()) tr_ = engine::Get(*ingame, "layout/enemy");
    map_type_current = Map_type_of(Lobby_map::selected_map_type);
    wave_id_max = json_wave::wave_max(map_type_current, Lobby_map::selected_stageId());
}

void Enemies::Init() {}

int Enemies::count() const {
    return tr_ ? static_cast<int>(tr_->childCount()) : 0;
}

void Enemies::Start_wave() {
    // Ignored while a wave runs, so a second call cannot reset the timeline.
    if (isWave || Battle::isPause) return;
    int stage = Lobby_map::selected_stageId();
    map_type_current = Map_type_of(Lobby_map::selected_map_type);
    wave_id_max = json_wave::wave_max(map_type_current, stage);
    timer = 0;
    sec_period = static_cast<float>(json_wave::duration(map_type_current, stage));
    wave_id = 0;
    SetLabel(Battle::t_wave, "1 / " + tool::StrN(wave_id_max));
    SetLabel(Battle::t_waveLeftTime, "");
    isWave = true;
    isEnd_wave = false;
    isAbleSpawn = true;
    // Compose reads fixed_waves, wave_id and map_type_current, so all three must be set before it
    // is called.
    fixed_waves = json_wave::fixed_enemy_waves(map_type_current, stage);
    Compose();
    Battle::Show_msg(false);
}

void Enemies::Update() {
    // Placed before the end and pause checks so that queued enemies still get their paths in those
    // states.
    if (repathNext_ < repath_.size()) Repath_next();
    // After the final wave has been composed the timer no longer runs; only the check for an empty
    // field remains.
    if (isEnd_wave) {
        if (isClear_due()) Battle::Clear();
        return;
    }
    if (!isWave || Battle::isPause) return;
    timer += static_cast<float>(engine::Time::deltaTime());
    // Next sets the timer back to 0, so the time left computed below already belongs to the new
    // wave and the countdown disappears.
    if (timer > sec_period) Next();
    float left = sec_period - timer;
    // With a period of 40 and the timer at 25.5, 14.5 seconds are left and the label reads 14.
    if (left < kCountdownSeconds && wave_id < wave_id_max)
        SetLabel(Battle::t_waveLeftTime, tool::StrN(static_cast<int64_t>(left)));
    else
        SetLabel(Battle::t_waveLeftTime, "");
    Battle::SetUI_enemyCount();
}

bool Enemies::isClear_due() const {
    return isEnd_wave && tr_ && tr_->childCount() == 0 && !Battle::isPause;
}

void Enemies::Next() {
    wave_id += 1;
    // With 5 waves, ids 1 to 3 are labelled 2 to 4, and id 4 is the final one.
    if (wave_id < wave_id_max - 1) {
        SetLabel(Battle::t_wave, tool::StrN(wave_id + 1) + " / " + tool::StrN(wave_id_max));
    } else {
        SetLabel(Battle::t_wave, "Final");
        isEnd_wave = true;
    }
    Compose();
    // Time beyond the period is dropped and not carried into the new wave.
    timer = 0;
}

void Enemies::Compose() {
    // A listed wave gets its fixed enemies plus half of the ordinary ones; the list counts from 1,
    // so an entry of 5 matches wave_id 4.
    if (std::find(fixed_waves.begin(), fixed_waves.end(), wave_id + 1) != fixed_waves.end()) {
        Generate_enemies_fixed();
        Generate_enemies_default("half");
    } else {
        Generate_enemies_default("default");
    }
}

void Enemies::Generate_enemies_default(std::string_view kind) {
    int stage = Lobby_map::selected_stageId();
    const std::string& type = map_type_current;
    int a = json_wave::enemy_min(type, stage);
    int b = json_wave::enemy_max(type, stage);
    int c = json_wave::wave_max(type, stage);
    std::vector<int> ids;
    // Only "general" has a separate list for its opening wave, and only "infinite" narrows its
    // list by progress.
    if (type == "general")
        ids = wave_id == 0 ? json_wave::default_enemies_first(type, stage)
                           : json_wave::default_enemies(type, stage);
    else if (type == "infinite")
        ids = Candidates_infinite(json_wave::default_enemies(type, stage), wave_id, engine::Random::Game());
    else
        ids = json_wave::default_enemies(type, stage);
    int n = Count_of_wave(a, b, c, wave_id);
    // Whole numbers only: 7 becomes 3, and 1 becomes 0.
    if (kind == "half") n /= 2;
    engine::GameObject* system = v::trSystem();
    if (!system) return;
    // Each wave gets a generator of its own, separate from those of earlier waves. End therefore
    // has to stop a whole set of them.
    system->AddComponent<Enemy_generator_default>().Init("enemy", std::move(ids), n);
}

void Enemies::Generate_enemies_fixed() {
    int stage = Lobby_map::selected_stageId();
    // The position of this wave in fixed_waves is also its index in the two parallel lists: with
    // waves 5 and 10, wave_id 9 gives k 1.
    auto k = static_cast<size_t>(std::find(fixed_waves.begin(), fixed_waves.end(), wave_id + 1) -
                                 fixed_waves.begin());
    std::vector<int> ids = json_wave::fixed_enemies(map_type_current, stage);
    std::vector<int> amounts = json_wave::fixed_enemy_amounts(map_type_current, stage);
    if (k >= ids.size() || k >= amounts.size()) {
        // Fixed-wave lists of unequal length: the wave keeps its ordinary enemies only.
        engine::LogError("Wave row " + map_type_current + " " + tool::StrN(stage) + ": fixed wave " +
                         tool::StrN(wave_id + 1) + " has no fixed enemy or amount");
        return;
    }
    engine::GameObject* system = v::trSystem();
    if (!system) return;
    system->AddComponent<Enemy_generator_fixed>().Init("enemy", ids[k], amounts[k]);
}

void Enemies::Add(int uId, Enemy& enemy) {
    Minimap::Add_enemy(uId, enemy);
}

void Enemies::Remove(int uId) {
    Minimap::Remove_enemy(uId);
    // A negative id is not handed back to the id pool; the minimap and the experience are still
    // updated.
    if (uId >= 0) UniqueIds::Remove_id(uId);
    Battle_expPoint::Increase_exp(exp_reward);
}

void Enemies::Pause() {
    // Stops the timer in Update. Start_wave sets the flag again, but begins at wave 0.
    isWave = false;
}

void Enemies::Pause_spawn() {
    // Only the spawn flag changes; the wave timer keeps counting.
    isAbleSpawn = false;
}

void Enemies::Resume_spawn() {
    isAbleSpawn = true;
}

// A snapshot of plain pointers, meant for use at once. Work that lasts over several frames holds
// Refs instead.
std::vector<Enemy*> Enemies::Live() const {
    std::vector<Enemy*> out;
    if (!tr_) return out;
    for (engine::GameObject* child : tr_->Children())
        if (Enemy* e = child->GetComponent<Enemy>()) out.push_back(e);
    return out;
}

void Enemies::Pause_agentAll() {
    for (Enemy* e : Live()) e->Pause_agent();
}

void Enemies::Resume_agents() {
    // Ends an earlier pass first, so two passes do not wake agents side by side.
    StopRoutine(resume_);
    auto step = Resume_agentAll();
    resume_ = StartRoutine(std::move(step));
}

engine::Task<void> Enemies::Resume_agentAll() {
    // Enemies may be destroyed between the frames of this pass, so each is held by a Ref and
    // tested again before use.
    std::vector<engine::Ref<engine::GameObject>> children;
    if (tr_)
        for (engine::GameObject* child : tr_->Children()) children.emplace_back(child);
    for (const auto& child : children) {
        if (!child) continue;
        Enemy* e = child->GetComponent<Enemy>();
        if (!e) continue;
        e->Resume_agent();
        // One agent wakes per frame, so 30 enemies take about 30 frames. Skipped entries cost no
        // frame.
        co_await engine::next_frame();
    }
}

void Enemies::RepathAgents() {
    // A new request drops what is left of the old queue; the living enemies are all queued again
    // below.
    repath_.clear();
    repathNext_ = 0;
    for (Enemy* e : Live()) {
        repath_.emplace_back(*e);
        e->isWaitingPath = true;
        if (e->agent) e->agent->SetStopped(false);
    }
    // The first batch is served at once and Update continues with the rest.
    Repath_next();
}

void Enemies::Repath_next() {
    const engine::Vec2 base = Map::pos_base();
    // The index moves on even for an enemy that is gone or no longer waiting, so such entries use
    // up part of the frame's quota.
    for (int n = 0; n < kRepathsPerFrame && repathNext_ < repath_.size(); ++n)
        if (Enemy* e = repath_[repathNext_++].Get(); e && e->isWaitingPath)
            e->Set_path(base.x, base.y, "base");
    // Once the end is reached the queue is emptied, which also ends the calls from Update.
    if (repathNext_ < repath_.size()) return;
    repath_.clear();
    repathNext_ = 0;
}

void Enemies::Set_targetBaseAll() {
    for (Enemy* e : Live()) e->Set_targetBase();
}

void Enemies::Add_resist_cloaking_enemy(Enemy& enemy) {
    // Keeps one entry per enemy, so a single removal is enough to end the resistance.
    if (isResisted_cloaking_enemy(enemy)) return;
    resist_cloaking_enemies.emplace_back(enemy);
    if (auto* bar = enemy.gameObject().GetComponent<Enemy_progress_hp>()) bar->Show_resist_cloaking(true);
}

void Enemies::Remove_resist_cloaking_enemy(Enemy& enemy) {
    auto it = std::find_if(resist_cloaking_enemies.begin(), resist_cloaking_enemies.end(),
                           [&](const engine::Ref<Enemy>& r) { return r.Get() == &enemy; });
    if (it == resist_cloaking_enemies.end()) return;
    if (auto* bar = enemy.gameObject().GetComponent<Enemy_progress_hp>()) bar->Show_resist_cloaking(false);
    resist_cloaking_enemies.erase(it);
}

bool Enemies::isResisted_cloaking_enemy(Enemy& enemy) const {
    return std::any_of(resist_cloaking_enemies.begin(), resist_cloaking_enemies.end(),
                       [&](const engine::Ref<Enemy>& r) { return r.Get() == &enemy; });
}

void Enemies::End() {
    StopRoutine(resume_);
    resume_.reset();
    // The queue will not be served again, so its enemies must not stay marked as waiting.
    for (auto& r : repath_)
        if (Enemy* e = r.Get()) e->isWaitingPath = false;
    repath_.clear();
    repathNext_ = 0;
    if (engine::GameObject* system = v::trSystem()) {
        // Generators are stopped before the enemies are destroyed, so that none refills the field.
        for (auto* g : system->GetComponents<Enemy_generator_default>()) g->Stop();
        for (auto* g : system->GetComponents<Enemy_generator_fixed>()) g->Stop();
    }
    if (tr_) {
        for (engine::GameObject* child : tr_->Children()) engine::Destroy(*child);
        // From here count() gives 0 and isClear_due() is false, so the emptied field does not pass
        // for a victory.
        tr_ = nullptr;
    }
    resist_cloaking_enemies.clear();
    // Comes last because the steps above still use the members of this component.
    engine::Destroy(*this);
}

}  // namespace qm
