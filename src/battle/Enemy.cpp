#include "battle/Enemy.h"

namespace qm {

void Enemy::Init(int u, int e, int) { uId = u; enemy_id = e; }
void Enemy::TakeDamage(float, std::string_view, std::string_view) {}
void Enemy::ApplyForce(float, float) {}
void Enemy::Pause_agent() {}
void Enemy::Resume_agent() {}
void Enemy::Set_syncAgent() {}
void Enemy::NewPath() {}
void Enemy::Set_path(float, float, std::string_view) {}
void Enemy::Set_targetBase() {}
void Enemy::Set_targetUnit() {}
void Enemy::Set_speed() {}
void Enemy::Set_stun(bool b) { enemy_skill.is_stun = b; }
void Enemy::Set_cloaking(bool b) { isCloaking = b; }
void Enemy::Shift() {}
void Enemy::Hit() {}

}  // namespace qm
