/*
 * Derives the fighting numbers of a unit or the life tower from a base record and the upgrades
 * bought in battle. Setup loads the base and builds the final record, and Add_upgrade raises a
 * purchase count and builds it again. The getters look up the final record by name and ready-made
 * hash, so a change to the base or the counts has no effect until Make_stats_final runs. The two
 * component classes add the link to their owner and choose the id.
 */
#include "battle/Unit_stat.h"

#include <fmt/format.h>

#include "battle/Lifetower.h"
#include "battle/Unit.h"
#include "core/configs.h"
#include "core/tool.h"
#include "economy/ItemManager.h"
#include "engine/Log.h"
#include "sheets/json_unit.h"
#include "sheets/json_unit_upgrade.h"

namespace qm {

namespace {

// The floor of a cooldown once a cooldown upgrade has been bought, in seconds.
constexpr float kCoolAtkFloor = 0.2f;

// The hash must come from the record's own hasher, because find trusts the hash it is given; one
// from another hasher would miss keys that exist.
Stat_record::StatKey MakeKey(const char* name) {
    return {name, userData::ItemStats::hasher{}(name)};
}

// The stats read every frame, each with its hash worked out once.
const Stat_record::StatKey kStat_atk = MakeKey("atk");
const Stat_record::StatKey kStat_atk_double_chance = MakeKey("atk_double_chance");
const Stat_record::StatKey kStat_bounce_chance = MakeKey("bounce_chance");
const Stat_record::StatKey kStat_bullet_count = MakeKey("bullet_count");
const Stat_record::StatKey kStat_bullet_speed = MakeKey("bullet_speed");
const Stat_record::StatKey kStat_cool_atk = MakeKey("cool_atk");
const Stat_record::StatKey kStat_critical_rate = MakeKey("critical_rate");
const Stat_record::StatKey kStat_enemy_slow_amount = MakeKey("enemy_slow_amount");
const Stat_record::StatKey kStat_hp = MakeKey("hp");
const Stat_record::StatKey kStat_move_speed = MakeKey("move_speed");
const Stat_record::StatKey kStat_produce_gem = MakeKey("produce_gem");
const Stat_record::StatKey kStat_produce_life = MakeKey("produce_life");
const Stat_record::StatKey kStat_range = MakeKey("range");
const Stat_record::StatKey kStat_splash_radius = MakeKey("splash_radius");
const Stat_record::StatKey kStat_stun = MakeKey("stun");

}  // namespace

void Stat_record::Setup(int id) {
    unit_id = id;
    stats_base = ItemManager::get_base_stats(id);
    upgradeCards = json_unit::getIngame_upgradeCards(id);
    ingame_upgrades.clear();
    Make_stats_final();
    // hp_max reads the final record, so this has to follow Make_stats_final.
    hp = hp_max();
}

void Stat_record::Add_upgrade(const std::string& type, int id) {
    auto& rows = ingame_upgrades[type];
    auto it = rows.find(id);
    if (it == rows.end())
        rows.emplace(id, 1);
    else
        it.value() += 1;
    Make_stats_final();
}

// Starts again from the base each time, so the total count of a row is applied once and earlier
// results do not compound.
void Stat_record::Make_stats_final() {
    stats_final = stats_base;
    for (const auto& [type, rows] : ingame_upgrades) {
        if (type == "buff") continue;  // shown and bought, but no stat change
        for (const auto& [id, count] : rows) {
            if (count <= 0) continue;
            const std::string key = json_unit_upgrade::upgrade_key(id);
            const float amount = json_unit_upgrade::upgrade_amount(id);
            const std::string increase = json_unit_upgrade::increase_type(id);
            auto baseIt = stats_base.find(key);
            // Checked before stats_final is indexed, as indexing would add the unknown key to the
            // record.
            if (baseIt == stats_base.end()) {
                engine::LogError(fmt::format("Unit stats: upgrade row {} raises \"{}\", which unit {} lacks",
                                             id, key, unit_id));
                continue;
            }
            const float c = static_cast<float>(count);
            const float base = tool::getFloatFromObject(baseIt->second);
            float final = tool::getFloatFromObject(stats_final[key]);
            // Upgrades speed the attack up by division, whatever the increase type: a base of 2 s
            // with amount 0.25 bought twice gives 2 / 1.5, about 1.33 s. A base of 1 s with amount
            // 1 bought five times gives 0.17 s, which is lifted to 0.2.
            if (key == "cool_atk") {
                final = base / (1.0f + amount * c);
                if (final < kCoolAtkFloor) final = kCoolAtkFloor;
            } else if (increase == "amount") {
                // Works from the base and so replaces what earlier rows did to this key, while a
                // rate row adds to it. With base 10, an amount row of 3 bought twice gives 16 and
                // a rate row of 0.1 after it gives 17; in the reverse order the result is 16.
                final = base + amount * c;
            } else if (increase == "rate") {
                final = final + amount * base * c;
            }
            stats_final[key] = Value(final);
            tool::tshow(fmt::format("upgrade {} : {:.2f} -> {:.2f}", key, base, final));
        }
    }
}

// A missing stat reads as 0 after the error, so callers get a usable number.
float Stat_record::GetFloat(const StatKey& key) const {
    auto it = stats_final.find(key.name, key.hash);
    if (it == stats_final.end()) {
        engine::LogError(fmt::format("Unit stats: unit {} has no stat \"{}\"", unit_id, key.name));
        return 0;
    }
    return it->second.AsFloat();
}

int Stat_record::GetInt(const StatKey& key) const {
    auto it = stats_final.find(key.name, key.hash);
    if (it == stats_final.end()) {
        engine::LogError(fmt::format("Unit stats: unit {} has no stat \"{}\"", unit_id, key.name));
        return 0;
    }
    // Upgraded stats are written back as floats, even whole-number ones: a bullet count of 2 with
    // a rate of 0.25 bought three times is stored as 3.5 and read as 3.
    if (it->second.is(Value::Kind::Float)) return static_cast<int>(it->second.AsFloat());
    return it->second.AsInt();
}

float Stat_record::hp_max() const {
    return GetFloat(kStat_hp);
}
float Stat_record::atk() const {
    // The fixed value bypasses the record, so upgrades of "atk" do not show while the flag is on.
    return config_system::isInvincible() ? 3.0f : GetFloat(kStat_atk);
}
float Stat_record::cool_atk() const {
    return GetFloat(kStat_cool_atk);
}
float Stat_record::range() const {
    return GetFloat(kStat_range);
}
float Stat_record::move_speed() const {
    return GetFloat(kStat_move_speed);
}
float Stat_record::critical_rate() const {
    return GetFloat(kStat_critical_rate);
}
float Stat_record::splash_radius() const {
    return GetFloat(kStat_splash_radius);
}
float Stat_record::bullet_speed() const {
    return GetFloat(kStat_bullet_speed);
}
int Stat_record::bullet_count() const {
    return GetInt(kStat_bullet_count);
}
float Stat_record::enemy_slow_amount() const {
    return GetFloat(kStat_enemy_slow_amount);
}
float Stat_record::stun() const {
    return GetFloat(kStat_stun);
}
float Stat_record::produce_life() const {
    return GetFloat(kStat_produce_life);
}
int Stat_record::produce_gem() const {
    return GetInt(kStat_produce_gem);
}
float Stat_record::bounce_chance() const {
    return GetFloat(kStat_bounce_chance);
}

void Unit_stat::Init(Unit& owner) {
    unit = owner;
    // The owner's item_id must be set before this call, because the base record and cards are
    // chosen by it here.
    Setup(owner.item_id);
}

void Unit_stat::OnDestroy() {
    unit.Reset();
}

float Unit_stat::atk_double_chance() const {
    return GetFloat(kStat_atk_double_chance);
}

void Lifetower_stat::Init(Lifetower& owner) {
    lifetower = owner;
    Setup(owner.tower_id);
}

void Lifetower_stat::OnDestroy() {
    lifetower.Reset();
}

}  // namespace qm
