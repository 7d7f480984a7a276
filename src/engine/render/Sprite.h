#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"

// A picture the game draws by name: a PNG from assets/sprites/ or a placeholder made from
// the sprite catalogue. Immutable; components share it through std::shared_ptr.
namespace engine::render {

class Bitmap;

struct Sprite {
    std::string name;
    std::shared_ptr<Bitmap> bitmap;  // null for a sprite that draws nothing ("none" placeholders)
    Vec2 size{1, 1};                 // pixels
    Vec2 pivot{0.5f, 0.5f};          // fraction of the size
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels (sliced drawing)
    float pixelsPerUnit = 100;       // world units of a sprite renderer: size / pixelsPerUnit
    bool placeholder = false;
};

}  // namespace engine::render
