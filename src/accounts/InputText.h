#pragma once

#include "accounts/Input_field.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

// An older nickname field a scene may carry: up to 12 characters, the current nickname as its
// hint, and a rename straight on the backend at the end of an edit (no change count, no quest
// progress, no window). Its grand-parent holds the block button "btn_block" and the label
// "desc/t_leftsec", both shown while the field is blocked.
namespace qm {

class InputText : public Input_field {
  public:
    static constexpr int kCharacterLimit = 12;

    // Shows the block button and the label exactly when `b` is true.
    void SetBlock(bool b);
    // The end of an edit: blocks, refuses an empty, unchanged or blocked name (unblocking,
    // putting the nickname back, with its toast), tests whether the name is taken (toast 4008,
    // unblocked) and otherwise renames the account, then blocks and shows the nickname.
    engine::Task<void> EndEdit(std::string str);

    void Start() override;

  private:
    void PutBack();

    engine::Ref<engine::GameObject> blockButton_;
    engine::Ref<engine::GameObject> leftSec_;
};

}  // namespace qm
