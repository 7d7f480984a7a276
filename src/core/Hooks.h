#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// Calls the core makes into the layers above it. Installed once by game/Boot.cpp
// (Boot::Install_hooks); an empty hook throws std::bad_function_call, so a missed install
// fails loudly instead of skipping the call.
namespace qm::core_hooks {

// The interface text of a text id (the sheets' text lookup).
inline std::function<std::string(int)> strUI;
// The battle's waves have started and the settings window, which holds its own slow speed,
// is closed.
inline std::function<bool()> waveRunsUnpaused;
// Whether a sprite below this parent keeps a fixed drawing order: a placed unit does, except
// the kind that moves (item 26).
inline std::function<bool(engine::GameObject& parent)> fixedSpriteOrder;
// Plays a sound effect by its name, as the player's sound settings allow.
inline std::function<void(std::string_view)> playSfx;
// The trusted clock's repeating checks: the remote notice settings, the death stone's
// recharge and the play data upload.
inline std::function<void()> check_firebase_setting, check_chargeDeathstone, check_upload_playdata;

}  // namespace qm::core_hooks
