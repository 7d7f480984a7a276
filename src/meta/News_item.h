#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "meta/List_item.h"

// One row of the news list, named by its news id. It shows the news text and, by the news
// state of its id (userData_news): 2 a reward with its icon and amount, 1 a remove mark,
// 0 nothing (the row hides). A news id without a row in the news table shows no text, and one
// without a state shows neither reward nor remove mark.
namespace qm {

class News_item : public List_item {
  public:
    int id = 0;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> t_desc;
    engine::Ref<engine::GameObject> trReward;
    engine::Ref<engine::GameObject> trName;
    engine::Ref<engine::GameObject> trRemove;
    engine::Ref<engine::ui::Text> t_reward;
    engine::Ref<engine::ui::Image> img_rewardType;
    // The interface language the row was drawn in.
    std::string selectedLanguage;

    // Reads the id from the object's name, finds the parts, wires the reward button (the
    // click sound only) and the remove button (nothing), and draws the row.
    void Init();
    // Does nothing.
    void Refresh() {}
};

}  // namespace qm
