#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::render {
struct Sprite;
}

// The icon cache behind the registry: the gear icons by sheet id, and per category the
// icons of rewards and quests. Needs the sheets loaded before its first use.
namespace qm::v_sprite {

using SpritePtr = std::shared_ptr<const engine::render::Sprite>;

// name → sprite: "trans", "icon_artifact_<id>", "icon_totem_<id>", "icon_part_<id>".
const std::map<std::string, SpritePtr, std::less<>>& sprites();
// Fills the category icons ("artifact", "quest", "resource"); once per run.
void Pre();
// The cached icon, or null when the category or the id is not cached.
SpritePtr getIcon(std::string_view category, std::string_view id);

}  // namespace qm::v_sprite

namespace qm::v {
// The sprite of that name in the icon cache (an error line when it is not there).
v_sprite::SpritePtr sprites(std::string_view name);
v_sprite::SpritePtr getSprite_trans();
v_sprite::SpritePtr getSpriteEquipment(std::string_view itemId);
// The icon of a reward or collection entry; the placeholder "ui/icon_ready" for other types.
v_sprite::SpritePtr getIcon(std::string_view itemType, std::string_view itemId, bool isActive);
}  // namespace qm::v
