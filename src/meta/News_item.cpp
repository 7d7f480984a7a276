/*
 * Draws one news row in a single pass of Init: the object's name gives the id, the id finds the
 * text in the news table and the state in the player's news data, and the state picks which of the
 * reward and remove parts show.
 */
#include "meta/News_item.h"

#include "core/tool.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"
#include "playerdata/userData_news.h"
#include "sheets/json_news.h"

namespace qm {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void News_item::Init() {
    engine::GameObject& row = gameObject();
    // The row must carry its id as its name before Init runs, because the text and the state below
    // are both looked up by it.
    id = tool::ToInt(row.name());
    img_icon = Part<engine::ui::Image>(row, "sprite/icon");
    t_name = Part<engine::ui::Text>(row, "name/t_name");
    t_desc = Part<engine::ui::Text>(row, "name/t_desc");
    trReward = engine::Get(row, "reward");
    trName = engine::Get(row, "name");
    trRemove = engine::Get(row, "remove");
    t_reward = Part<engine::ui::Text>(row, "reward/t");
    img_rewardType = Part<engine::ui::Image>(row, "reward/icon");
    Wire(trReward.Get(), [] { Sound::Playsfx("click"); });
    Wire(trRemove.Get(), [] {});

    const bool hasNews = json_news::data.contains(id);
    if (t_desc) tool::SetLabel(*t_desc, hasNews ? json_news::desc(id) : "");
    selectedLanguage = userData::language();

    auto state = userData_news::data.find(id);
    // An id without a state becomes -1, which no case names, so it lands in default and hides both
    // parts.
    switch (state == userData_news::data.end() ? -1 : state->second) {
        case 2: {
            SetActive(trReward, true);
            SetActive(trRemove, false);
            const std::string type = hasNews ? json_news::reward_type(id) : "null";
            // These two types hide the icon and leave the amount label as it was; for the others
            // the type itself completes the sprite's name.
            const bool noIcon = type == "survey" || type == "snsevent";
            if (img_rewardType) {
                img_rewardType->gameObject().SetActive(!noIcon);
                if (!noIcon) img_rewardType->SetSprite("ui/icon_" + type);
            }
            if (!noIcon && t_reward)
                tool::SetLabel(*t_reward, hasNews ? json_news::reward_value(id) : "null");
            break;
        }
        case 1:
            SetActive(trReward, false);
            SetActive(trRemove, true);
            break;
        case 0:
            SetActive(trReward, false);
            row.SetActive(false);
            break;
        default:
            SetActive(trReward, false);
            SetActive(trRemove, false);
    }
}

}  // namespace qm
