#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"

// Every sprite name the game draws, mapped to a picture: the PNG assets/sprites/<name>.png
// when it exists, otherwise a placeholder described in the catalogue files
// assets/sprites/*.json, so each screen is readable without art:
//
//   {"styles":   {"icon": {"shape": "circle", "color": "#4A90D9", "size": [128, 128]}},
//    "sprites":  {"ui/btn_ok": {"shape": "roundrect", "color": "#3A7BD5", "label": "OK",
//                               "size": [240, 96], "border": [24, 24, 24, 24]},
//                 "new/icon/unit/1": {"style": "icon"}},
//    "families": [{"prefix": "new/icon/unit/", "style": "icon", "names": ["1", "2"]}]}
//
// Entry keys: style, shape ("rect", "roundrect", "circle", "diamond", "triangle", "frame",
// "none"), color, label (default: the last segment of the name; "" for none), size
// (pixels, default [64, 64]), border (left, bottom, right, top), pivot, pixelsPerUnit,
// outline (a darker edge, default true; never on sprites under 24 pixels). A
// family without "names" covers every name under its prefix. A name in neither a file nor
// the catalogue is an error in the log (once per name).
namespace engine::render {

class SpriteCatalogue {
  public:
    // Reads every catalogue file of the folder (assets/sprites); bad entries are logged.
    explicit SpriteCatalogue(std::filesystem::path folder);
    ~SpriteCatalogue();
    SpriteCatalogue(const SpriteCatalogue&) = delete;
    SpriteCatalogue& operator=(const SpriteCatalogue&) = delete;

    static SpriteCatalogue* Current();

    // The sprite, made on first use; null with an error line when the name is missing or refused.
    std::shared_ptr<const Sprite> Get(std::string_view name);
    // The sprite or null; a missing name is not logged (a refused one is).
    std::shared_ptr<const Sprite> Find(std::string_view name);
    // Whether a sprite of that name exists (refused names are logged).
    bool Exists(std::string_view name);
    // Whether the catalogue describes a placeholder for the name (picture files not counted).
    bool Lists(std::string_view name) const { return EntryFor(name) != nullptr; }
    // The names the catalogue lists (families with names included), for content checks.
    std::vector<std::string> ListedNames() const;

  private:
    const nlohmann::json* EntryFor(std::string_view name) const;
    std::shared_ptr<const Sprite> Make(std::string_view name, bool logMissing);
    void ReadFile(const std::filesystem::path& file);

    std::filesystem::path folder_;
    std::map<std::string, nlohmann::json, std::less<>> styles_;
    std::map<std::string, nlohmann::json, std::less<>> entries_;
    struct Family {
        std::string prefix;
        std::set<std::string, std::less<>> names;  // empty: every name under the prefix
        nlohmann::json entry;
    };
    std::vector<Family> families_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> made_;
    std::set<std::string, std::less<>> missingLogged_;
};

// Shorthands for the running catalogue (null / false when none runs).
namespace Sprites {
std::shared_ptr<const Sprite> Get(std::string_view name);
std::shared_ptr<const Sprite> Find(std::string_view name);
bool Exists(std::string_view name);
}  // namespace Sprites

}  // namespace engine::render
