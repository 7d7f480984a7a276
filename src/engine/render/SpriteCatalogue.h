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

struct SDL_Surface;

// Every sprite name the game draws, mapped to a picture: the PNG assets/sprites/<name>.png
// when it exists, otherwise a placeholder described in the catalogue files
// assets/sprites/*.json, so each screen stays readable where a picture is missing. The
// pictures are made by tools/make_sprites from the same entries (their badge shape, colour
// and size), and the entry's border, pivot and pixelsPerUnit apply to the picture too:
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

// What a catalogue entry (with its style) says a placeholder looks like.
struct PlaceholderLook {
    enum class Shape { Rect, RoundRect, Circle, Diamond, Triangle, Frame, None };
    Shape shape = Shape::RoundRect;
    Color color{0.55f, 0.55f, 0.6f, 1};
    std::string label;  // drawn shrunk to fit inside the shape
    Vec2 size{64, 64};
    bool outline = true;
};

// The shape of the look, filled with its colour and with its label: a new surface
// (ARGB8888, owned by the caller), or null when the surface cannot be made.
SDL_Surface* DrawPlaceholder(const PlaceholderLook& look);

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
    // The names the catalogue lists (families with names included), for content checks.
    std::vector<std::string> ListedNames() const;
    // The look the catalogue gives the name (the label defaults to the name's last segment);
    // false when it lists no entry for it.
    bool LookOf(std::string_view name, PlaceholderLook& look) const;
    // The names drawn as placeholders so far because they have no picture, in name order
    // (each also logged once, as an information line).
    std::vector<std::string> Placeholders() const;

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
    std::set<std::string, std::less<>> placeholders_;
};

// Shorthands for the running catalogue (null / false when none runs).
namespace Sprites {
std::shared_ptr<const Sprite> Get(std::string_view name);
std::shared_ptr<const Sprite> Find(std::string_view name);
bool Exists(std::string_view name);
}  // namespace Sprites

}  // namespace engine::render
