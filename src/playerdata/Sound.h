#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Statics.h"
#include "engine/Task.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

// The game's sound effects and its two music loops, through the one shared audio source on
// the service host "_system": an effect type becomes one clip or a random one of a numbered
// family, after the throttle has let the request through. The player's switches are the
// device settings' effects and music flags.
namespace qm::Sound {

struct ClipFile {
    std::string key;
    std::string file;  // under assets/sounds/ ("sound/" + file)
};
// The 103 sound keys in loading order with their files (some keys share one).
const std::vector<ClipFile>& ClipTable();

inline std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips;
inline std::string selectedBgmType = "normal";
inline const engine::StartValues startValues{clips, selectedBgmType};

// Loads the clip table once (duplicates and missing clips logged and left out).
void Pre();
// Requests an effect; dropped while play is off; the sound follows the throttle's answer.
void Playsfx(std::string_view type);
// Plays the clip of a key once over the music, when effects are on.
void Shot(std::string_view key);
// "normal" (battle) or "lobby" music from its start, when music is on.
void PlayBgm(std::string_view kind);
void Stop();

}  // namespace qm::Sound

namespace qm {

// Keeps rapid-fire effect types to one play per 70 ms of trusted time each.
class Sound_pool : public engine::Component {
  public:
    static const std::set<std::string, std::less<>>& skipableIds();
    // Whether the type may play now (records the instant when it may).
    engine::Task<bool> CheckSfx(std::string type);

    std::map<std::string, DateTime, std::less<>> pool;
};

// A per-object counter of at most five timers in game time (nothing in the game attaches it).
class Sound_counter : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    int getCount() const { return presentCount; }
    void Add(float seconds);

    int maxCount = 5;
    int presentCount = 0;
    bool isPlay = true;
    std::map<int, float> timers;  // live-object id -> seconds left
};

}  // namespace qm
