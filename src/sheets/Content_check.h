#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/json.h"

// The content check: loads the three sheets through the game's own loaders and follows every
// reference the rows make, so that a dangling one is found before a player meets it. It
// reports each fault of the loading itself (repeated ids, rows of the wrong shape, sheet
// errors) and each reference that leads nowhere: upgrade rows of units and gear, reward
// codes of the shop and the quests, enemies of the waves, stages of the clear quests, steps
// of the tutorial, text ids of every label column, and the icon and template names built
// from sheet ids. Used by the content_check tool and its tests.
namespace qm::content_check {

// One fault: where it is and what is missing.
struct Finding {
    std::string sheet;   // "language", "data" or "notice"; empty for a fault of the loading
    std::string array;   // the sheet array ("unit", "wave_general", ...)
    int row = -1;        // the row's index in the array, from 0; -1 for the array as a whole
    std::string id;      // the row id
    std::string column;  // the sheet column that holds the reference
    std::string message;
};

// One line: sheet/array, row and id, column, message.
std::string ToString(const Finding& finding);

// A sprite name that a scene layout or template file names.
struct SpriteUse {
    std::string name;
    std::string file;  // relative to the assets folder ("scene/canvas.json")
};

// Which asset names exist, and the sprites the layouts and templates name.
struct Assets {
    std::function<bool(std::string_view)> hasSprite;
    std::function<bool(std::string_view)> hasTemplate;
    std::vector<SpriteUse> layoutSprites;  // each must have a sprite
};

// The asset names of an assets folder: the sprite "a/b" exists when its picture
// "sprites/a/b.png" does (a catalogue placeholder does not count), the template "a/b" when
// "templates/a/b.json" does. Only names made of segments of letters, digits, "_" and "-"
// joined by "/" can exist, so a name built from sheet text never reaches outside the folder.
Assets AssetsFolder(const std::filesystem::path& root);

// Every sprite name of the scene layout (scene/**.json) and the templates (templates/**.json)
// below `root`: images, sprite renderers, particles, line materials and animation frames; in
// file-name order, each name once per file.
std::vector<SpriteUse> LayoutSprites(const std::filesystem::path& root);

// The three sheet files of a folder as the sheet server names them (<version>_language.json,
// <version>_data.json, notice.json); false with the missing file's path when one cannot be read.
bool ReadSheetFolder(const std::filesystem::path& folder, json::Sheets& sheets, std::string& missing);

// Empties the tables, loads `sheets` through the loading entry and checks everything above.
// No finding means the content is sound.
std::vector<Finding> Check(const json::Sheets& sheets, const Assets& assets);

}  // namespace qm::content_check
