#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace qm {

class Lifetower_stat;

// The life tower, the player's base on the map's "pos_base": its behaviour by tower id, its
// stats and cooldown bar, its range outline and its selection, which opens the upgrade panel.
// Added to the object "layout/lifetower" and set up by the map at every battle start; it can
// be selected only once the first placement has started the waves.
class Lifetower final : public engine::Component {
  public:
    // Set-up once per battle: behaviour, cooldown bar (when the sheet gives a cooldown),
    // stats at full hit points, range hidden and not selected.
    void Init(int tower_id);
    // A tap: ignored before the first placement; otherwise flips the selection, opening the
    // upgrade panel (units deselected) or bringing the deck back.
    void Set_selector();
    // Deselects (selector and range hidden); the deck comes back when the waves run and no
    // unit is selected.
    void Set_unselect();
    // The range outline on or off, drawn with the final range.
    void Show_range(bool b);
    void OnDestroy() override;

    int tower_id = -1;
    bool isSelected = false;
    engine::Ref<Lifetower_stat> stat;
    engine::Ref<engine::GameObject> trCenter;       // "pos_center", centre of the range circle
    engine::Ref<engine::GameObject> tr_fx_upgrade;  // "pos_fx_upgrade", where upgrades flash
};

}  // namespace qm
