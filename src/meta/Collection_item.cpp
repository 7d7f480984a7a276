/*
 * Builds and drives one row of the collection list. Make copies the template and calls Init, which
 * finds the parts, splits the configured reward into type and amount and draws the row through
 * SetUI. A press on the reward button runs Press_reward, which waits for the payment, records the
 * claim in userData_collection and then touches the row again only if it still exists.
 */
#include "meta/Collection_item.h"

#include "core/Fx.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/v.h"
#include "economy/Resource.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/userData_collection.h"
#include "sheets/v_sprite.h"

namespace qm {

engine::GameObject* Collection_item::Make(engine::GameObject* rowTemplate, engine::GameObject* content,
                                          int id, const std::string& category) {
    if (!rowTemplate || !content) return nullptr;
    engine::GameObject& row = engine::Instantiate(*rowTemplate, content);
    row.SetLocalScale(v::one);
    row.SetName(tool::StrN(id));
    row.SetActive(true);
    row.AddComponent<Collection_item>().Init(id, category);
    return &row;
}

void Collection_item::Init(int id, const std::string& category) {
    item_id = id;
    item_type = category;
    engine::GameObject& row = gameObject();
    imgIcon = Part<engine::ui::Image>(row, "icon");
    t_name = Part<engine::ui::Text>(row, "t_name");
    objRewardBtn = engine::Get(row, "btn_reward");
    objLock = engine::Get(row, "dis");
    // The listener holds a handle instead of the bare pointer, so a click that arrives after the
    // row is gone does nothing.
    Wire(objRewardBtn.Get(), [self = engine::Ref<Collection_item>(this)] {
        if (self) self->Press_reward();
    });
    const std::string& reward = configs::COLLECTION_REWARD;
    const size_t cut = reward.find('_');
    // With "gem_500" the cut is at 3, giving type "gem" and amount 500. Without a "_" the whole
    // text becomes the type and the amount is 0.
    reward_type = reward.substr(0, cut);
    reward_amount = cut == std::string::npos ? 0 : tool::ToInt(reward.substr(cut + 1));
    SetUI();
}

void Collection_item::SetUI() {
    const std::string id = tool::StrN(item_id);
    if (imgIcon) imgIcon->SetSprite(v::getIcon(item_type, id, true));
    const bool collected = userData_collection::isCompleted(item_type, item_id);
    if (objLock) objLock->SetActive(!collected);
    // The amount label and the reward icon are children of the button, so without it nothing is
    // left to draw.
    if (!objRewardBtn) return;
    objRewardBtn->SetActive(collected && !userData_collection::isRewarded(item_type, item_id));
    if (engine::GameObject* o = engine::Find(*objRewardBtn, "t_value"))
        if (auto* label = o->GetComponent<engine::ui::Text>())
            tool::SetLabel(*label, tool::StrN(reward_amount));
    if (engine::GameObject* o = engine::Find(*objRewardBtn, "icon"))
        if (auto* icon = o->GetComponent<engine::ui::Image>())
            icon->SetSprite(v::getIcon(reward_type + "_small", "0", true));
}

engine::Task<void> Collection_item::Press_reward() {
    // Set before the wait and cleared after it, the flag turns away a second press while a payment
    // is open.
    if (isClaiming_) co_return;
    isClaiming_ = true;
    // The row may go while the backend answers: only the handle is used after the wait.
    engine::Ref<Collection_item> self(this);
    // Copied to locals because the members go with the row, while the code after the wait still
    // needs these values.
    const std::string type = reward_type, category = item_type;
    const int amount = reward_amount, id = item_id;
    // One request id per collection entry: a press again after a lost answer pays nothing twice.
    engine::Task<Resource::Change> pay =
        Resource::Increase(type, amount, "collection-" + category + "-" + std::to_string(id));
    const bool paid = (co_await std::move(pay)).all();
    if (paid) {
        Fx::Show_rewardResource(type, amount);
        // Recorded before the row is checked, so a paid entry is marked as claimed even when the
        // window was closed during the wait.
        userData_collection::Set_rewarded(category, id);
    }
    if (!self) co_return;
    self->isClaiming_ = false;
    if (paid && self->objRewardBtn) self->objRewardBtn->SetActive(false);
}

}  // namespace qm
