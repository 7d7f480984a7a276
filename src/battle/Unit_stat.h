#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "playerdata/userData.h"

namespace qm {

class Unit;
class Lifetower;

// One in-battle upgrade card of a unit, as the unit sheet builds it: "type" ("upgrade",
// "buff", or "NULL" for an empty slot, which then has no other key), "id" (the upgrade row),
// "price" and "upgrade_max" (ints), and "usage" (int, times bought on this unit).
using upgrade_card = Dict;

// Card type -> upgrade row id -> times bought, each in the order first bought (the order
// decides which row of a key is applied last).
using IngameUpgrades = tsl::ordered_map<std::string, tsl::ordered_map<int, int>>;

// The numbers a placed unit or the life tower fights with: the battle's assembled base record
// of its unit id, its three upgrade cards, the upgrades bought in this battle and the final
// record derived from both. Shared by Unit_stat and Lifetower_stat, which differ only in
// their owner. Getters read the final record at the moment of the call, so a bought upgrade
// acts at once; a key the record lacks is logged as an error (the data must hold it).
class Stat_record {
  public:
    // Counts one more purchase of the upgrade row `id` under its card type and rebuilds the
    // final record.
    void Add_upgrade(const std::string& type, int id);
    // Rebuilds stats_final from stats_base and ingame_upgrades.
    void Make_stats_final();

    float hp_max() const;
    float atk() const;  // 3 while the invincible build flag is on
    float cool_atk() const;
    float range() const;
    float move_speed() const;
    float critical_rate() const;
    float splash_radius() const;
    float bullet_speed() const;
    int bullet_count() const;  // a stored float is truncated toward zero
    float enemy_slow_amount() const;
    float stun() const;
    float produce_life() const;
    int produce_gem() const;  // a stored float is truncated toward zero
    float bounce_chance() const;

    userData::ItemStats stats_base;   // ItemManager::get_base_stats of the unit id, never changed
    userData::ItemStats stats_final;  // what the getters read
    std::vector<upgrade_card> upgradeCards;
    IngameUpgrades ingame_upgrades;
    float hp = 0;  // current hit points; upgrades of "hp" raise hp_max only
    int unit_id = -1;

    // A stat's name with its hash in the record, so a lookup made every frame skips hashing.
    struct StatKey {
        std::string name;
        size_t hash;
    };

  protected:
    // Takes the base record and cards of a unit id, builds the final record, fills hp.
    void Setup(int id);
    float GetFloat(const StatKey& key) const;
    int GetInt(const StatKey& key) const;
};

// The stats of a placed unit, added and set up by Unit::Init.
class Unit_stat : public engine::Component, public Stat_record {
  public:
    // Links the owner and reads its base record and cards (the unit's item_id).
    void Init(Unit& owner);
    void OnDestroy() override;

    float atk_double_chance() const;

    engine::Ref<Unit> unit;
};

// The stats of the life tower, added and set up by Lifetower::Init.
class Lifetower_stat : public engine::Component, public Stat_record {
  public:
    // Links the owner and reads its base record and cards (the tower_id).
    void Init(Lifetower& owner);
    void OnDestroy() override;

    engine::Ref<Lifetower> lifetower;
};

}  // namespace qm
