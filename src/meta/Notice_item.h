#pragma once

#include "engine/Component.h"

// The row of one notice in the notice window: remembers the notice's id and wires the row's
// remove button to removing it. The button's listeners go with the row.
namespace qm {

class Notice_item : public engine::Component {
  public:
    int id = 0;

    // Stores the id and binds the child "btn_remove" to Press_remove.
    void Init(int noticeId);
    // Removes the notice for good (Notice::Remove_item with the id).
    void Press_remove();

    void OnDestroy() override;
};

}  // namespace qm
