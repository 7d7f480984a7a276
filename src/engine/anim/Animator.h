#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"

// Plays named states on its object, one at a time (layer 0). A state has a length in
// seconds, may loop, and may name the state that follows when it ends; while it plays it
// may show itself simply: cycle sprite frames on the object's Image or SpriteRenderer,
// fade the object's CanvasGroup alpha, scale the object, shake it around where it stood,
// or spin it. Transitions switch states when an integer parameter equals a value (from any
// state, or from a named one). Time runs on the game clock (Normal) or the real clock
// (UnscaledTime), times `speed`; a disabled animator stands still. Tests read the state.
namespace engine::anim {

struct AnimState {
    std::string name;
    float length = 0;  // seconds; 0 ends at once (then `next` follows)
    bool loop = false;
    std::string next;  // state that follows the end of a non-looping state
    std::vector<std::shared_ptr<const render::Sprite>> frames;
    std::optional<std::pair<float, float>> alpha;  // CanvasGroup alpha from, to
    std::optional<std::pair<Vec3, Vec3>> scale;    // local scale from, to
    float shake = 0;                               // amplitude in local units
    float rotate = 0;                              // degrees per second
};

struct AnimTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string parameter;
    int equals = 0;
};

// The states and transitions of an animator; shared by the copies of an object.
struct AnimController {
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;
    const AnimState* Find(std::string_view name) const;
};

class Animator : public Component {
  public:
    enum class UpdateMode { Normal, UnscaledTime };
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    const std::shared_ptr<const AnimController>& controller() const { return controller_; }
    void SetController(std::shared_ptr<const AnimController> c);

    // Plays a state. With `normalizedTime` given it starts there (0 = from its start), even
    // when it is already playing; without it, a state that is already playing goes on. An
    // unknown state is logged and nothing changes. Layer -1 and 0 both mean the only layer.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    UpdateMode updateMode() const { return mode_; }
    void SetUpdateMode(UpdateMode m) { mode_ = m; }

    // The state playing now ("" before any), and how far into it (0..1, beyond 1 for loops).
    const std::string& currentState() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    float normalizedTime() const;
    // How many times a state was entered (tests count restarts).
    int playCount() const { return playCount_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Enter(const AnimState& s, float normalizedTime);
    void Apply(const AnimState& s);
    void Restore();
    void CheckTransitions();

    std::shared_ptr<const AnimController> controller_;
    std::map<std::string, int, std::less<>> ints_;
    float speed_ = 1;
    UpdateMode mode_ = UpdateMode::Normal;
    std::string current_;
    float time_ = 0;
    int playCount_ = 0;
    // Where the object stood when a shaking state began.
    bool shaking_ = false;
    Vec3 shakeBase_{};
};

}  // namespace engine::anim
