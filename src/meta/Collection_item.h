#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "meta/List_item.h"

// One entry row of the collection book: the item's icon, a lock while the item is not
// collected and, once it is collected, a button that pays the entry reward
// (configs::COLLECTION_REWARD, "type_amount") once.
namespace qm {

class Collection_item : public List_item {
  public:
    int item_id = 0;
    std::string item_type;  // the tab's category
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::GameObject> objRewardBtn;
    engine::Ref<engine::GameObject> objLock;
    std::string reward_type;
    int reward_amount = 0;

    // A copy of `rowTemplate` under `content` at scale 1, named by the id and active, with
    // the row component set up; null without a template or a content.
    static engine::GameObject* Make(engine::GameObject* rowTemplate, engine::GameObject* content, int id,
                                    const std::string& category);

    // Finds the row's parts ("icon", "t_name", "btn_reward", "dis"), binds the reward button,
    // reads the entry reward and draws the row.
    void Init(int id, const std::string& category);
    // Draws the icon, the lock (not collected) and the reward button (collected, reward not
    // taken) with its amount and reward icon.
    void SetUI();
    // Pays the entry reward on the backend; once the backend took it the entry is marked
    // rewarded and the button hidden. A refused payment leaves the entry claimable. Ends when
    // the payment has been answered; a second press meanwhile does nothing.
    engine::Task<void> Press_reward();

  private:
    bool isClaiming_ = false;
};

}  // namespace qm
