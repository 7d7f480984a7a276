#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Enemy;

// The skills and resistances of one enemy, read from its sheet row once at its set-up; held
// by the enemy. Afterwards only the hatching (is_egg), the used heal (isSkill_heal) and the
// stun (is_stun) change.
class Enemy_skill {
  public:
    // Reads the skill list of the enemy's row; is_stun starts false.
    void Init(Enemy& enemy);
    // Sets every flag from a skill list: exact entries, except that the first entry holding
    // "spawn" or "heal" is that skill's key.
    void Init_skills(const std::vector<std::string>& skills);

    // Reads "spawn_<id>" or "spawn_<id>_x<count>" (count 1 without the third part); false for a
    // key whose id or count is not a whole number.
    static bool Parse_spawn(std::string_view key, int& id, int& count);
    // Reads the percentage of "heal_<number>%"; false when the number is missing or malformed.
    static bool Parse_heal(std::string_view key, float& percent);

    bool is_fly = false;
    bool is_shift = false;
    bool isSkill_cloaking = false;
    bool is_egg = false;
    bool is_group = false;  // a fixed spawn step brings five
    bool is_resistance_bow = false;
    bool is_resistance_bumerang = false;
    bool is_resistance_fire = false;
    bool is_resistance_portal = false;
    bool is_resistance_punch = false;
    bool isSkill_spawn = false;
    std::string raw_skill_spawn;  // "spawn_<id>[_x<count>]", "" when none
    bool isSkill_heal = false;    // cleared once the heal is used
    std::string raw_skill_heal;   // "heal_<number>%", "" when none
    bool is_stun = false;
};

}  // namespace qm
