#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "meta/List_item.h"

// One row of the quest window: the quest's icon, its name with the placeholders filled, the
// reward, the progress as a label and a bar, and either the reward button (finished), the
// done mark (claimed) or neither. The row list makes one per listed quest.
namespace qm {

class Quest_item : public List_item {
  public:
    // Puts the row under the list content at scale 1, finds its parts, binds the reward
    // button to Press_reward and draws it.
    void Init(int quest_id);
    // Draws the row from the quest's sheet row and state.
    void RefreshUI();
    // The reward button: starts the claim of this row's quest.
    void Press_reward();

    // The quest's state (0 when missing) and goal; finished once the state is above 0 and
    // at the goal.
    int state() const;
    int maxCount() const;
    bool isReward() const;

    // The quest's name with its placeholders filled (counts and stage in yellow).
    static std::string Name(int quest_id);

    int id = -1;
    std::string sId;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::GameObject> obj_btnReward;
    engine::Ref<engine::GameObject> obj_completed;
    engine::Ref<engine::ui::Text> t_progress;
    engine::Ref<engine::ui::Text> t_reward;
    engine::Ref<engine::ui::Image> img_bar;
};

}  // namespace qm
