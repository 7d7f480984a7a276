/*
 * Turns an enemy's skill keys into flags and checks the form of the spawn and heal keys. Plain
 * skills are matched by the whole key, while spawn and heal are found by a part of it, since their
 * keys carry numbers. The two parsers test the text before converting it and return false when it
 * does not fit. Init_skills uses them to set two flags; it drops the parsed numbers and keeps the
 * raw keys.
 */
#include "battle/Enemy_skill.h"

#include "battle/Enemy.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json_zombie.h"

namespace qm {

namespace {

// Empty text and signs are refused, so "spawn_" and "spawn_-3" both fail to parse.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits with at most one '.', at least one digit.
bool IsDecimal(std::string_view s) {
    int digits = 0, dots = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    return digits > 0 && dots <= 1;
}

}  // namespace

// Splits the key at each '_': "spawn_12_x3" gives "spawn", "12" and "x3", so id 12 and count 3,
// while "spawn_12" gives count 1. Use id and count only after true: "spawn_12_xa" fails when id
// has already been set to 12.
bool Enemy_skill::Parse_spawn(std::string_view key, int& id, int& count) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t cut = key.find('_', start);
        parts.push_back(key.substr(start, cut == std::string_view::npos ? cut : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (parts.size() < 2 || !AllDigits(parts[1])) return false;
    id = tool::ToInt(parts[1]);
    count = 1;
    if (parts.size() > 2 && parts[2].find('x') != std::string_view::npos) {
        std::string n;
        for (char c : parts[2])
            if (c != 'x') n += c;
        if (!AllDigits(n)) return false;
        count = tool::ToInt(n);
    }
    return true;
}

// Takes what follows the first '_' and drops each '%', so "heal_2.5%" gives 2.5. A second '_'
// stays in the text and makes it fail, and percent is then left as it was.
bool Enemy_skill::Parse_heal(std::string_view key, float& percent) {
    size_t cut = key.find('_');
    if (cut == std::string_view::npos) return false;
    std::string n;
    for (char c : key.substr(cut + 1))
        if (c != '%') n += c;
    if (!IsDecimal(n)) return false;
    percent = tool::ToFloat(n);
    return true;
}

void Enemy_skill::Init(Enemy& enemy) {
    Init_skills(json_zombie::skills(enemy.enemy_id));
}

void Enemy_skill::Init_skills(const std::vector<std::string>& skills) {
    auto has = [&](const char* name) {
        for (const auto& s : skills)
            if (s == name) return true;
        return false;
    };
    // Takes the first match in list order, so a second spawn or heal key has no effect.
    auto first_with = [&](const char* part) -> std::string {
        for (const auto& s : skills)
            if (s.find(part) != std::string::npos) return s;
        return "";
    };
    is_fly = has("fly");
    is_shift = has("shift");
    isSkill_cloaking = has("cloaking");
    is_egg = has("egg");
    is_group = has("group");
    is_resistance_bow = has("resistance_bow");
    is_resistance_bumerang = has("resistance_bumerang");
    is_resistance_fire = has("resistance_fire");
    is_resistance_portal = has("resistance_portal");
    is_resistance_punch = has("resistance_punch");
    // A key the game cannot read is logged and left without effect, so a sheet typo neither
    // spawns a wrong enemy nor heals by a made-up amount.
    int id = 0, count = 0;
    float percent = 0;
    raw_skill_spawn = first_with("spawn");
    isSkill_spawn = !raw_skill_spawn.empty() && Parse_spawn(raw_skill_spawn, id, count);
    if (!raw_skill_spawn.empty() && !isSkill_spawn)
        engine::LogError("Enemy skill key not understood (spawn_<id>[_x<count>] expected): " +
                         raw_skill_spawn);
    raw_skill_heal = first_with("heal");
    isSkill_heal = !raw_skill_heal.empty() && Parse_heal(raw_skill_heal, percent);
    if (!raw_skill_heal.empty() && !isSkill_heal)
        engine::LogError("Enemy skill key not understood (heal_<number>% expected): " + raw_skill_heal);
    is_stun = false;
}

}  // namespace qm
