/*
 * Keeps two sprite caches and resolves item icons from them. Table holds the sheet-based sprites
 * under flat names and builds itself on first use; Icons is grouped by category and filled by Pre.
 * Both are keyed by row ids, so the artifact, totem, part and quest sheets must be loaded before
 * they are filled. The lookups in qm::v try a cache first where one applies, and otherwise ask the
 * sprite catalogue by path.
 */
#include "sheets/v_sprite.h"

#include <optional>

#include "core/tool.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/render/SpriteCatalogue.h"
#include "sheets/json_artifact.h"
#include "sheets/json_part.h"
#include "sheets/json_quest.h"
#include "sheets/json_totem.h"

namespace qm::v_sprite {
namespace {

using Sprites = std::map<std::string, SpritePtr, std::less<>>;

SpritePtr Load(std::string_view name) {
    return engine::render::Sprites::Get(name);
}

// Built from the sheets on first use; again after a reset, for the sheets and sprites of then.
Sprites& Table() {
    static std::optional<Sprites> table;
    static const engine::StartValues localStartValues{table};
    // Once built, the table is returned as it is, so rows loaded afterwards get no entry until a
    // reset empties it.
    if (table) return *table;
    Sprites& s = table.emplace();
    s["trans"] = Load("ui/transparent");
    // The row id goes into both key and path: totem 7 is stored as "icon_totem_7" and comes from
    // "new/icon/totem/7".
    for (const auto& [id, row] : json_artifact::data)
        s["icon_artifact_" + std::to_string(id)] = Load("new/icon/artifact/" + std::to_string(id));
    for (const auto& [id, row] : json_totem::data)
        s["icon_totem_" + std::to_string(id)] = Load("new/icon/totem/" + std::to_string(id));
    for (const auto& [id, row] : json_part::data)
        s["icon_part_" + std::to_string(id)] = Load("new/icon/part/" + std::to_string(id));
    return s;
}

std::map<std::string, Sprites, std::less<>>& Icons() {
    static std::map<std::string, Sprites, std::less<>> icons;
    static const engine::StartValues localStartValues{icons};
    return icons;
}

}  // namespace

const Sprites& sprites() {
    return Table();
}

void Pre() {
    // Forces the flat table to be built now instead of at the first sprite lookup.
    Table();
    auto& icons = Icons();
    // operator[] below creates each category even when its sheet has no rows, so a second call is
    // caught here either way and leaves the cache unchanged.
    if (icons.count("artifact") || icons.count("quest") || icons.count("resource")) {
        engine::LogError("the icon cache is filled once per run");
        return;
    }
    // The reference stays valid while further categories are added, because inserting into a
    // std::map does not move its elements.
    Sprites& artifact = icons["artifact"];
    for (const auto& [id, row] : json_artifact::data)
        artifact[tool::StrN(id)] = Load("icon/artifact/" + std::to_string(id));
    Sprites& quest = icons["quest"];
    for (const auto& [id, row] : json_quest::data)
        quest[tool::StrN(id)] = Load("icon/quest/" + std::to_string(id));
    Sprites& resource = icons["resource"];
    resource["gem_small"] = Load("new/icon/ui/gem_small");
    resource["diamond_small"] = Load("new/icon/ui/diamond_small");
}

// A miss at either level is a quiet null, so the caller can choose a fallback. find matters here:
// operator[] would create the category and make a later Pre refuse to run.
SpritePtr getIcon(std::string_view category, std::string_view id) {
    auto& icons = Icons();
    auto c = icons.find(category);
    if (c == icons.end()) return nullptr;
    auto i = c->second.find(id);
    return i == c->second.end() ? nullptr : i->second;
}

}  // namespace qm::v_sprite

namespace qm::v {

// Unlike the icon lookup by category, an unknown name is an error here and is logged, since the
// flat table is expected to hold each name asked for.
v_sprite::SpritePtr sprites(std::string_view name) {
    const auto& table = v_sprite::sprites();
    auto it = table.find(name);
    if (it == table.end()) {
        engine::LogError("no sprite '" + std::string(name) + "' in the icon cache");
        return nullptr;
    }
    return it->second;
}

v_sprite::SpritePtr getSprite_trans() {
    return sprites("trans");
}

v_sprite::SpritePtr getSpriteEquipment(std::string_view itemId) {
    return engine::render::Sprites::Get("prefab/soldier/weapon/" + std::string(itemId));
}

// Tests the types in turn and returns at the first match; an unknown type ends at the placeholder.
// `isActive` matters only for weapons, upgrade items and soldiers.
v_sprite::SpritePtr getIcon(std::string_view type, std::string_view id, bool isActive) {
    auto placeholder = engine::render::Sprites::Get("ui/icon_ready");
    // Falls back to the catalogue when the cache has no sprite, so icons can still be resolved
    // before Pre has run.
    auto cachedOr = [&](std::string_view category, std::string_view key, const std::string& fallback) {
        if (auto s = v_sprite::getIcon(category, key)) return s;
        return engine::render::Sprites::Get(fallback);
    };
    std::string sid(id);
    if (type == "quest") return cachedOr("quest", id, "icon/quest/" + sid);
    if (type == "artifact") return cachedOr("artifact", id, "icon/research/" + sid);
    // Resources are keyed by the type itself and `id` is ignored. Pre caches only "gem_small" and
    // "diamond_small", so "gem", for example, is taken from "icon/resource/gem".
    for (std::string_view r : {"gem", "gem_small", "diamond", "diamond_small", "coin_small", "key_small"})
        if (type == r) return cachedOr("resource", type, "icon/resource/" + std::string(type));
    if (type == "box") return engine::render::Sprites::Get("icon/box/" + sid);
    if (type == "tomb") return engine::render::Sprites::Get("icon/ui/tomb");
    if (type == "uiBlank") return engine::render::Sprites::Get("ui/box64_trans");
    if (type == "weapon" || type == "upgrade_item" || type == "soldier") {
        // The inactive picture has its own path, the id followed by "_dis", and is chosen before
        // the cache is consulted.
        if (!isActive) return engine::render::Sprites::Get("icon/item/" + sid + "_dis");
        return cachedOr(type, id, "icon/research/" + sid);
    }
    if (type == "invention") return engine::render::Sprites::Get("icon/invention/" + sid);
    return placeholder;
}

}  // namespace qm::v
