#include "basecamp/Lobby_lifestone_enhance.h"

#include "playerdata/userData.h"

namespace qm::Lobby_lifestone_enhance {

namespace {
float Level(const char* key) {
    auto it = userData::data_enhance.find(key);
    return it == userData::data_enhance.end() ? 0.0f : static_cast<float>(it->second);
}
}  // namespace

float reduce_enemy_hp() { return Level("enemy_hp_reduce"); }
float reduce_enemy_speed() { return Level("enemy_speed_reduce"); }

}  // namespace qm::Lobby_lifestone_enhance
