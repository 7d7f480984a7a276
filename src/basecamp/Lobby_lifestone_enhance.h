#pragma once

// The life stone's research levels that the battle reads.
namespace qm::Lobby_lifestone_enhance {

// The research level of "enemy_hp_reduce".
float reduce_enemy_hp();
// The research level of "enemy_speed_reduce".
float reduce_enemy_speed();

}  // namespace qm::Lobby_lifestone_enhance
