#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Math.h"

// Colour helpers shared by the renderer, the rich-text parser and the layout files.
namespace engine::render {

// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); false when malformed.
bool ParseHexColor(std::string_view text, Color& out);
// The named colours of rich text ("red", "white", "grey", ...); false for other names.
bool NamedColor(std::string_view name, Color& out);

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};
// Each channel clamped to 0..1 and scaled to 0..255, rounded.
Rgba8 ToRgba8(Color c);
// Product of two colours, channel by channel.
inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine::render
