#include "battle/Unit_stat.h"

namespace qm {

void Unit_stat::Init(Unit&) {}
void Unit_stat::Add_upgrade(const std::string&, int) {}
void Unit_stat::OnDestroy() {}
float Unit_stat::range() const { return 0; }
float Unit_stat::atk() const { return 0; }
float Unit_stat::cool_atk() const { return 0; }
float Unit_stat::critical_rate() const { return 0; }
float Unit_stat::splash_radius() const { return 0; }
float Unit_stat::bullet_speed() const { return 0; }
float Unit_stat::stun() const { return 0; }
float Unit_stat::atk_double_chance() const { return 0; }
float Unit_stat::enemy_slow_amount() const { return 0; }
float Unit_stat::produce_life() const { return 0; }
float Unit_stat::bounce_chance() const { return 0; }
float Unit_stat::move_speed() const { return 0; }
float Unit_stat::hp_max() const { return 0; }
int Unit_stat::bullet_count() const { return 0; }
int Unit_stat::produce_gem() const { return 0; }

void Lifetower_stat::Init(Lifetower&) {}
void Lifetower_stat::Add_upgrade(const std::string&, int) {}
void Lifetower_stat::OnDestroy() {}
float Lifetower_stat::range() const { return 0; }
float Lifetower_stat::atk() const { return 0; }
float Lifetower_stat::cool_atk() const { return 0; }
float Lifetower_stat::critical_rate() const { return 0; }
float Lifetower_stat::bullet_speed() const { return 0; }
float Lifetower_stat::stun() const { return 0; }
float Lifetower_stat::splash_radius() const { return 0; }

}  // namespace qm
