#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "playerdata/userData.h"

namespace qm {

class Unit;
class Lifetower;

// One in-battle upgrade card of a unit's row: type "NULL", "upgrade" or "buff".
struct upgrade_card {
    std::string type = "NULL";
    int id = -1;
    int price = 0;
    int upgrade_max = 0;
};

// A placed unit's stats: the deck's assembled base record, the three upgrade cards bought in
// battle and the final record the getters read.
class Unit_stat : public engine::Component {
  public:
    void Init(Unit& unit);
    void Add_upgrade(const std::string& type, int id);
    void OnDestroy() override;

    float range() const;
    float atk() const;
    float cool_atk() const;
    float critical_rate() const;
    float splash_radius() const;
    float bullet_speed() const;
    int bullet_count() const;
    float stun() const;
    float atk_double_chance() const;
    float enemy_slow_amount() const;
    float produce_life() const;
    int produce_gem() const;
    float bounce_chance() const;
    float move_speed() const;
    float hp_max() const;

    engine::Ref<Unit> unit;
    float hp = 0;
    userData::ItemStats stats_base;
    userData::ItemStats stats_final;
    std::vector<upgrade_card> upgradeCards;
    std::map<std::string, std::map<int, int>> upgrades;  // type -> card id -> count
};

// The life tower's stats, kept the same way.
class Lifetower_stat : public engine::Component {
  public:
    void Init(Lifetower& lifetower);
    void Add_upgrade(const std::string& type, int id);
    void OnDestroy() override;

    float range() const;
    float atk() const;
    float cool_atk() const;
    float critical_rate() const;
    float bullet_speed() const;
    float stun() const;
    float splash_radius() const;

    engine::Ref<Lifetower> lifetower;
    float hp = 0;
    userData::ItemStats stats_base;
    userData::ItemStats stats_final;
    std::vector<upgrade_card> upgradeCards;
    std::map<std::string, std::map<int, int>> upgrades;
};

}  // namespace qm
