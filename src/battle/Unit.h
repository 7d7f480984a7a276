#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class NavMeshObstacle;
}

namespace qm {

class Unit_stat;

// A placed unit of the battle: a tower that stands where it was put or a soldier the player
// can send across the map. It holds its registry entry, its stat and bar components, its
// behaviour, its navigation obstacles and its selection marker and range display. Added by
// the placement to the former floating copy, which it moves under "layout/ally".
class Unit final : public engine::Component {
  public:
    // Sets the unit up once, right after the component is added: registration (the first
    // of a battle starts the battle clock and, 2 s of real time later, the waves), bars,
    // behaviour, obstacles and stats; then spawning resumes and the enemies re-path.
    void Init(int iId);
    // The range outline (circle) or the attack box (box), shown or hidden.
    void Show_range(bool b);
    // The selection marker, with the range display.
    void Show_selector(bool b);
    // A move order to a world point; towers ignore it.
    void MoveTo(float x, float y);
    // Takes an enemy's hit (hit points); ignored once dead, dies at 0 or less.
    void TakeDamage(float damage);
    // Leaves the battle once: registry, selection, re-path; the object goes at the end of
    // the frame.
    void Die();
    // Switches on the navigation obstacles under "col_obstacle", so enemies path around.
    void Enable_obstaclesAll();
    void OnDestroy() override;

    // Makes the child "line" of `obj`: a closed white outline of 50 points around `center`
    // (local units) at `range` world units.
    static void Make_rangeLine(engine::GameObject& obj, engine::Vec3 center, float range);
    // Takes the child "line" away (end of the frame); a new one may be made at once.
    static void Remove_rangeLine(engine::GameObject& obj);

    int item_id = -1;    // the unit id (sheet row)
    int unique_id = -1;  // the runtime id from UniqueIds, also the object's name
    std::string type;    // "tower" or "soldier"
    bool isDead = false;
    engine::Ref<Unit_stat> stat;
    std::vector<engine::Ref<engine::NavMeshObstacle>> obstacles;
    engine::Ref<engine::GameObject> trSprite;       // "sprite"
    engine::Ref<engine::GameObject> trCenter;       // "pos_center", centre of the range circle
    engine::Ref<engine::GameObject> tr_fx_upgrade;  // "pos_fx_upgrade"
};

}  // namespace qm
