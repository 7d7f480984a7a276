#pragma once

#include <string>
#include <vector>

namespace qm {

class Enemy;

// The skills and resistances of one enemy, read from its sheet row once.
class Enemy_skill {
  public:
    void Init(Enemy& enemy);

    bool is_fly = false;
    bool is_shift = false;
    bool isSkill_cloaking = false;
    bool is_egg = false;
    bool is_group = false;
    bool is_spawn = false;
    bool is_heal = false;
    bool is_resistance_bow = false;
    bool is_resistance_bumerang = false;
    bool is_resistance_fire = false;
    bool is_resistance_portal = false;
    bool is_resistance_punch = false;
    bool is_stun = false;
};

}  // namespace qm
