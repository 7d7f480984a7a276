/*
 * Turns effect names and music kinds into playback on one audio source. An effect goes from
 * Playsfx through the throttle in Admit to Dispatch, which picks a clip key, and on to Shot, which
 * looks the key up in `clips` and checks the player's switch. When the clock cannot answer at
 * once, Request takes the same path as a detached coroutine by way of CheckSfx. Pre has to fill
 * `clips` before Shot can find a key, while PlayBgm loads its file itself. Sound_counter stands
 * apart and runs timers keyed by ids from UniqueIds.
 */
#include "playerdata/Sound.h"

#include <optional>

#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "playerdata/UniqueIds.h"
#include "playerdata/userData.h"

namespace qm::Sound {

// The lambda builds the table on the first call and later calls share it, so the returned
// reference stays good. Pre loads the entries in the order written here.
const std::vector<ClipFile>& ClipTable() {
    static const std::vector<ClipFile> table = [] {
        std::vector<ClipFile> t;
        auto own = [&](const std::string& k) { t.push_back({k, k}); };
        // Both ends are included, and `filePrefix` changes the file name alone:
        // range("shoot_stone_", 1, 6, "shoot_bigStone_") puts the keys shoot_stone_1 to
        // shoot_stone_6 on the files shoot_bigStone_1 to shoot_bigStone_6.
        auto range = [&](const std::string& prefix, int from, int to, const std::string& filePrefix = "") {
            for (int i = from; i <= to; ++i)
                t.push_back({prefix + std::to_string(i),
                             (filePrefix.empty() ? prefix : filePrefix) + std::to_string(i)});
        };
        for (const char* k :
             {"tower_die", "tower_place", "shoot_light", "shoot_bow", "shoot_musket", "shoot_crossbow",
              "shoot_dagger", "shoot_pistol", "shoot_swing", "shoot_bumerang", "shoot_fireball",
              "shoot_groundspike", "shoot_punch", "shoot_portal"})
            own(k);
        range("shoot_swamp_", 0, 2);
        own("shoot_get_exp");
        range("shoot_cannon_", 1, 3);
        t.push_back({"shoot_large_cannon", "shoot_cannon_1"});
        range("chicken_", 0, 4);
        range("shoot_sword_", 1, 5);
        range("shoot_dull_", 1, 6);
        range("shoot_bigStone_", 1, 6);
        range("shoot_stone_", 1, 6, "shoot_bigStone_");
        range("shoot_shuriken_", 8, 12);
        range("hit_impact_ground_", 1, 6, "shoot_bigStone_");
        range("hit_dull_", 1, 6, "shoot_dull_");
        range("hit_ice_small_", 0, 2);
        range("hit_bow_", 3, 6);
        own("hit_whip");
        for (const char* k :
             {"stage_clear", "stage_fail", "boss_spawn_1", "alert_special_enemy", "boss_death", "dodge"})
            own(k);
        t.push_back({"miss", "shoot_crossbow"});
        for (const char* k : {"guide_reward", "speed2x", "explosion_s"}) own(k);
        t.push_back({"changeToZombie", "boss_death"});
        t.push_back({"boss", "alert_special_enemy"});
        for (const char* k :
             {"levelup", "upgrade", "click", "sellect_unit", "unsellect_unit", "move_unit", "gem"})
            own(k);
        t.push_back({"reward", "levelup"});
        for (const char* k :
             {"toast", "dialog", "open_box", "unlock_leader", "unlock_item", "newWave", "bgm", "bgm_lobby"})
            own(k);
        return t;
    }();
    return table;
}

namespace {

engine::GameObject* Host() {
    return engine::FindActive("_system");
}

// The host is searched for only while the reference is empty, so a source that turns up late is
// found by a later call. The result is null without a host or an audio source on it, and callers
// must test it.
engine::AudioSource* Source() {
    static engine::Ref<engine::AudioSource> source;
    static const engine::StartValues localStartValues{source};
    if (!source)
        if (engine::GameObject* host = Host())
            source = engine::Ref<engine::AudioSource>(host->GetComponent<engine::AudioSource>());
    return source.Get();
}

// Unlike Source, this adds the component when the host lacks it, so null comes back only when
// there is no host. Playsfx and Request then drop the effect, whether its type is throttled or
// not.
Sound_pool* Pool() {
    static engine::Ref<Sound_pool> pool;
    static const engine::StartValues localStartValues{pool};
    if (!pool) {
        engine::GameObject* host = Host();
        if (!host) return nullptr;
        Sound_pool* p = host->GetComponent<Sound_pool>();
        pool = engine::Ref<Sound_pool>(p ? p : &host->AddComponent<Sound_pool>());
    }
    return pool.Get();
}

int Draw(int from, int to) {
    return engine::Random::Game().RangeInclusive(from, to);
}

// Takes the effect type as requested and matches it whole, never by prefix: families first, then
// the special names, then the single clips. A name that matches nothing is logged and plays
// nothing.
void Dispatch(std::string_view type) {
    struct Family {
        const char* type;
        const char* prefix;
        int from, to;
    };
    static const Family kFamilies[] = {
        {"hit_ice_arrow", "hit_ice_small_", 0, 2},
        {"hit_bow", "hit_bow_", 3, 5},
        {"shoot_cannon", "shoot_cannon_", 1, 2},
        {"shoot_sword", "shoot_sword_", 1, 4},
        {"shoot_swamp", "shoot_swamp_", 0, 2},
        {"shoot_shuriken", "shoot_shuriken_", 8, 12},
        {"chicken", "chicken_", 0, 4},
        {"shoot_bigStone", "shoot_bigStone_", 1, 5},
        {"shoot_stone", "shoot_stone_", 1, 5},
        {"shoot_dull", "shoot_dull_", 1, 5},
        {"hit_dull", "hit_dull_", 1, 5},
        {"hit_impact_ground", "hit_impact_ground_", 1, 5},
    };
    // "shoot_shuriken" with a draw of 10 plays "shoot_shuriken_10". The number is drawn before
    // Shot looks at the effects switch, so muting effects does not change how many draws are taken
    // from the game's random numbers.
    for (const auto& f : kFamilies)
        if (type == f.type) return Shot(std::string(f.prefix) + std::to_string(Draw(f.from, f.to)));
    // One request starts two clips, one over the other; each passes through Shot and its checks
    // separately.
    if (type == "boss_spawn") {
        Shot("boss_spawn_1");
        Shot("alert_special_enemy");
        return;
    }
    if (type == "openWindow" || type == "closeWindow") {
        tool::tshow("$ need fix ");
        return;
    }
    // These types are clip keys themselves. A new single effect needs an entry here as well as in
    // ClipTable, or it ends in the error below. The transparent comparison lets a string_view be
    // looked up without building a string.
    static const std::set<std::string, std::less<>> kSingles = {"tower_place",
                                                                "tower_die",
                                                                "shoot_light",
                                                                "shoot_bow",
                                                                "shoot_musket",
                                                                "shoot_crossbow",
                                                                "shoot_dagger",
                                                                "shoot_swing",
                                                                "shoot_bumerang",
                                                                "shoot_fireball",
                                                                "shoot_groundspike",
                                                                "shoot_punch",
                                                                "shoot_portal",
                                                                "shoot_get_exp",
                                                                "shoot_large_cannon",
                                                                "hit_whip",
                                                                "stage_clear",
                                                                "stage_fail",
                                                                "alert_special_enemy",
                                                                "boss_death",
                                                                "dodge",
                                                                "miss",
                                                                "guide_reward",
                                                                "speed2x",
                                                                "explosion_s",
                                                                "changeToZombie",
                                                                "boss",
                                                                "levelup",
                                                                "upgrade",
                                                                "click",
                                                                "sellect_unit",
                                                                "unsellect_unit",
                                                                "move_unit",
                                                                "gem",
                                                                "reward",
                                                                "toast",
                                                                "dialog",
                                                                "open_box",
                                                                "unlock_leader",
                                                                "unlock_item",
                                                                "newWave"};
    if (kSingles.count(type)) return Shot(type);
    tool::tshow("@ ERROR : now sound clip ; " + std::string(type));
}

// Whether a sound of `type` may play at `now`: a listed type plays at most once in 70 ms, and
// the instant it plays is recorded.
bool Admit(Sound_pool& pool, std::string_view type, DateTime now) {
    // The requested type is what counts, before a family number is drawn, so all "shoot_sword"
    // variants share one entry. A type that is not listed, such as "click", passes without being
    // recorded.
    if (!Sound_pool::skipableIds().count(type)) return true;
    auto it = pool.pool.find(type);
    // A refused request leaves the recorded instant alone, so a steady stream still sounds: with
    // plays asked for at 0, 50 and 100 ms, the one at 50 is refused and the one at 100 is
    // admitted, being 100 ms after the last play. Exactly 70 ms is still refused.
    if (it == pool.pool.end() || MillisBetween(it->second, now) > 70) {
        pool.pool.insert_or_assign(std::string(type), now);
        return true;
    }
    return false;
}

// The type is taken by value because the coroutine can outlive the caller's string_view. The sound
// comes when the clock has answered, so it may lag behind the event that asked for it.
engine::Task<void> Request(std::string type) {
    Sound_pool* pool = Pool();
    if (!pool) co_return;
    engine::Ref<Sound_pool> keep(pool);
    bool ok = co_await pool->CheckSfx(type);
    if (ok) Dispatch(type);
}

}  // namespace

void Pre() {
    for (const ClipFile& c : ClipTable()) {
        // Testing before the load makes the first entry of a key win and spares the repeat a load.
        // A second call to Pre would log the keys already present and try again those whose clip
        // failed to load.
        if (clips.count(c.key)) {
            tool::tshow("! ERROR : duplicated key in clips : " + c.key);
            continue;
        }
        auto clip = engine::AudioClips::Load("sound/" + c.file);
        if (!clip) {
            tool::tshow("! ERROR : clip is null : " + c.key);
            continue;
        }
        clips.emplace(c.key, std::move(clip));
    }
}

void Playsfx(std::string_view type) {
    if (!states::isPlay) return;
    Sound_pool* pool = Pool();
    if (!pool) return;
    // With no clock, or a time the clock gives without the web (a reusable web time, no web
    // source), the answer is there at once: decided and played here, as the request would do
    // without waiting. Otherwise the clock reads the web.
    qm::time* clock = states::time;
    if (!clock) return Dispatch(type);
    std::optional<DateTime> now = clock->NowAtOnce();
    if (!now) {
        // Detached, so the caller does not wait for the clock; the copy of the type keeps the name
        // alive until then.
        Request(std::string(type)).Detach();
        return;
    }
    if (Admit(*pool, type, *now)) Dispatch(type);
}

// The key is looked up before the effects switch is read, so a clip that was not loaded is logged
// even while effects are off.
void Shot(std::string_view key) {
    auto it = clips.find(key);
    if (it == clips.end()) {
        tool::tshow("Sound is null");
        return;
    }
    engine::AudioSource* source = Source();
    if (source && userData::isSfx()) source->PlayOneShot(it->second);
}

void PlayBgm(std::string_view kind) {
    // With music switched off this returns without touching the source, so music already playing
    // goes on until Stop is called. An unknown kind leaves the current music alone in the same
    // way.
    if (!userData::isBgm()) return;
    const char* file = kind == "normal" ? "bgm" : kind == "lobby" ? "bgm_lobby" : nullptr;
    if (!file) return;
    engine::AudioSource* source = Source();
    if (!source) return;
    // The clip is set before Play, which starts whatever clip the source holds. The pitch is put
    // back to 1 because the source is shared and keeps its last setting.
    source->SetClip(engine::AudioClips::Load(std::string("sound/") + file));
    source->SetPitch(1);
    source->Play();
}

// Does not look at the music switch, so it also works after the player has turned music off.
void Stop() {
    if (engine::AudioSource* source = Source()) source->Stop();
}

}  // namespace qm::Sound

namespace qm {

const std::set<std::string, std::less<>>& Sound_pool::skipableIds() {
    static const std::set<std::string, std::less<>> ids = {
        "shoot_machinegun", "shoot_rifle",  "shoot_musket",   "shoot_snipe", "shoot_sword",
        "shoot_gun",        "shoot_dagger", "shoot_dull",     "shoot_swing", "shoot_heavyswing",
        "shoot_bow",        "shoot_arrow",  "shoot_bigStone", "shoot_stone", "shoot_canon",
        "changeToZombie",   "reward",       "hitGround",      "explosion_s", "coin"};
    return ids;
}

// Without a clock the answer is yes and nothing is recorded, matching Playsfx. Otherwise the
// instant judged is the one the clock returns, and Admit looks up and records it without a wait in
// between, so another request cannot slip in there.
engine::Task<bool> Sound_pool::CheckSfx(std::string type) {
    if (!states::time) co_return true;
    DateTime now = co_await states::time->getNow();
    co_return Sound::Admit(*this, type, now);
}

void Sound_counter::Start() {
    maxCount = 5;
    presentCount = 0;
    isPlay = true;
}

void Sound_counter::Add(float seconds) {
    // The limit is tested before an id is taken, so a refused timer uses none up. Expired timers
    // count until Update removes them.
    if (static_cast<int>(timers.size()) >= maxCount) return;
    // The timers take live-object ids like everything else in play; none left, no timer.
    if (std::optional<int> id = UniqueIds::get_newId()) timers[*id] = seconds;
}

void Sound_counter::Update() {
    if (isPlay) {
        for (auto& [id, left] : timers) {
            if (left <= 0) continue;
            left -= static_cast<float>(engine::Time::deltaTime());
            if (left <= 0) {
                // Any expiry becomes -1 because the sweep below keeps entries at exactly 0. A
                // timer with 0.03 s left in a 0.05 s frame drops to about -0.02, is set to -1 and
                // is gone by the end of this Update.
                left = -1;
                if (presentCount > 0) --presentCount;
                isPlay = false;
            }
        }
    }
    // The sweep runs even while isPlay is false. The predicate is called once per entry, so each
    // removed timer gives its id back exactly once.
    std::erase_if(timers, [](const auto& t) {
        if (t.second >= 0) return false;
        UniqueIds::Remove_id(t.first);
        return true;
    });
}

}  // namespace qm
