#pragma once

#include <string>
#include <string_view>

#include "battle/Enemy_skill.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace qm {

// One enemy of the battle, on the root of its template "new/enemy/<id>" under
// "layout/enemy": stats scaled by the wave, its navigation agent and path to the base or a
// unit, its shots, damage, skills and death. TakeDamage is the only way to hurt it.
class Enemy : public engine::Component {
  public:
    void Init(int uId, int enemy_id, int selected_pathId);
    // damage is final; strength "normal" or "critical" picks the number effect; bullet is the
    // damage kind matched against the resistances.
    void TakeDamage(float damage, std::string_view strength, std::string_view bullet);
    void ApplyForce(float from_x, float from_y);
    void Pause_agent();
    void Resume_agent();
    void Set_syncAgent();
    void NewPath();
    void Set_path(float x, float y, std::string_view type);
    void Set_targetBase();
    void Set_targetUnit();
    void Set_speed();
    void Set_stun(bool is_stun);
    void Set_cloaking(bool b);
    void Shift();
    void Hit();

    int uId = -1;
    int enemy_id = -1;
    bool isDead = false;
    bool isCloaking = false;
    float hp = 0;
    float hp_max = 0;
    float move_speed = 0;
    float move_speed_current = 0;
    engine::Ref<engine::GameObject> trHitbox;
    Enemy_skill enemy_skill;
};

}  // namespace qm
