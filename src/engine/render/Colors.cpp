/*
 * Converts colour text to float channels and float colours to bytes. Named colours are kept as hex
 * text and go through the same parser as hex input, so both share one conversion.
 */
#include "engine/render/Colors.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::render {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ParseHexColor(std::string_view t, Color& out) {
    if (t.size() != 7 && t.size() != 9) return false;
    if (t[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    // Seven characters give three pairs and leave alpha at 1; nine give four. "#ffa500" becomes 1,
    // 165/255, 0, 1. `out` is written only after the last pair parses, so a failure leaves it
    // unchanged.
    for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        int hi = HexDigit(t[1 + i * 2]), lo = HexDigit(t[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        const char* hex;
    };
    static const Named kNames[] = {
        {"aqua", "#00ffff"},    {"black", "#000000"},    {"blue", "#0000ff"},      {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},    {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"},   {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
        {"orange", "#ffa500"},  {"purple", "#800080"},   {"red", "#ff0000"},       {"silver", "#c0c0c0"},
        {"teal", "#008080"},    {"white", "#ffffff"},    {"yellow", "#ffff00"},
    };
    for (const Named& n : kNames)
        if (name == n.name) return ParseHexColor(n.hex, out);
    return false;
}

Rgba8 ToRgba8(Color c) {
    // Clamping comes first, since a value outside 0..1 would not fit the byte. 0.5 scales to 127.5
    // and rounds to 128.
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace engine::render
