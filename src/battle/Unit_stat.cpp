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

}  // namespace

void Stat_record::Setup(int id) {
    unit_id = id;
    stats_base = ItemManager::get_base_stats(id);
    upgradeCards = json_unit::getIngame_upgradeCards(id);
    ingame_upgrades.clear();
    Make_stats_final();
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
            if (baseIt == stats_base.end()) {
                engine::LogError(fmt::format("Unit stats: upgrade row {} raises \"{}\", which unit {} lacks",
                                             id, key, unit_id));
                continue;
            }
            const float c = static_cast<float>(count);
            const float base = tool::getFloatFromObject(baseIt->second);
            float final = tool::getFloatFromObject(stats_final[key]);
            if (key == "cool_atk") {
                final = base / (1.0f + amount * c);
                if (final < kCoolAtkFloor) final = kCoolAtkFloor;
            } else if (increase == "amount") {
                final = base + amount * c;
            } else if (increase == "rate") {
                final = final + amount * base * c;
            }
            stats_final[key] = Value(final);
            tool::tshow(fmt::format("upgrade {} : {:.2f} -> {:.2f}", key, base, final));
        }
    }
}

float Stat_record::GetFloat(const char* key) const {
    auto it = stats_final.find(key);
    if (it == stats_final.end()) {
        engine::LogError(fmt::format("Unit stats: unit {} has no stat \"{}\"", unit_id, key));
        return 0;
    }
    return it->second.AsFloat();
}

int Stat_record::GetInt(const char* key) const {
    auto it = stats_final.find(key);
    if (it == stats_final.end()) {
        engine::LogError(fmt::format("Unit stats: unit {} has no stat \"{}\"", unit_id, key));
        return 0;
    }
    if (it->second.is(Value::Kind::Float)) return static_cast<int>(it->second.AsFloat());
    return it->second.AsInt();
}

float Stat_record::hp_max() const {
    return GetFloat("hp");
}
float Stat_record::atk() const {
    return config_system::isInvincible() ? 3.0f : GetFloat("atk");
}
float Stat_record::cool_atk() const {
    return GetFloat("cool_atk");
}
float Stat_record::range() const {
    return GetFloat("range");
}
float Stat_record::move_speed() const {
    return GetFloat("move_speed");
}
float Stat_record::critical_rate() const {
    return GetFloat("critical_rate");
}
float Stat_record::splash_radius() const {
    return GetFloat("splash_radius");
}
float Stat_record::bullet_speed() const {
    return GetFloat("bullet_speed");
}
int Stat_record::bullet_count() const {
    return GetInt("bullet_count");
}
float Stat_record::enemy_slow_amount() const {
    return GetFloat("enemy_slow_amount");
}
float Stat_record::stun() const {
    return GetFloat("stun");
}
float Stat_record::produce_life() const {
    return GetFloat("produce_life");
}
int Stat_record::produce_gem() const {
    return GetInt("produce_gem");
}
float Stat_record::bounce_chance() const {
    return GetFloat("bounce_chance");
}

void Unit_stat::Init(Unit& owner) {
    unit = owner;
    Setup(owner.item_id);
}

void Unit_stat::OnDestroy() {
    unit.Reset();
}

float Unit_stat::atk_double_chance() const {
    return GetFloat("atk_double_chance");
}

void Lifetower_stat::Init(Lifetower& owner) {
    lifetower = owner;
    Setup(owner.tower_id);
}

void Lifetower_stat::OnDestroy() {
    lifetower.Reset();
}

}  // namespace qm
