#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The part picker "window/dialog_parts" for one slot of one owned unit: every owned part with
// its grade and a badge where a slot holds it. A free part opens the replacement dialog, the
// part in this very slot comes out of it, a part in any other slot is refused.
namespace qm::Dialog_parts {

inline int selected_unit_id = -1;
inline int selected_slot_id = 0;
inline int selected_part_id = -1;  // the unique id chosen for the replacement dialog
inline std::vector<engine::Ref<engine::GameObject>> pool_items;
inline const engine::StartValues startValues{selected_unit_id, selected_slot_id, selected_part_id,
                                             pool_items};

engine::GameObject* tr();
void Show(int _selected_unit_id, int _selected_slot_id);
void Hide();
void Press_close();
// Rebuilds the list of owned parts.
void SetUI();
void Press_part(int part_id);
// Empties the selected slot, redraws and saves.
engine::Task<void> Set_unequip();

}  // namespace qm::Dialog_parts

namespace qm {

// A row of the part picker: one owned part.
class Dialog_parts_item : public engine::Component {
  public:
    void Init(int uniqueId);
    void SetUI();
    void Press();
    void OnDestroy() override;

    int unique_id = -1;
    int part_id = -1;
};

}  // namespace qm

// The part replacement dialog "window/dialog_changePart": the part now in the slot (or the
// empty slot) beside the chosen one, their main stats and grade buffs compared; replace writes
// the chosen part into the slot and saves.
namespace qm::Dialog_changePart {

inline int unique_id_equipped = -1;
inline const engine::StartValues startValues{unique_id_equipped};

engine::GameObject* tr();
void Show();
void Hide();
void Press_close();
engine::Task<void> Press_replace();

}  // namespace qm::Dialog_changePart
