#pragma once

#include <string>
#include <vector>

// A font as the game names it ("_font/Maplestory"): an ordered chain of faces. Each
// character is drawn with the first face of the chain that has a glyph for it, so a label
// can mix scripts; the chain's first face is the language's own (DejaVu Sans for Latin,
// Cyrillic and Vietnamese, WenQuanYi Zen Hei for Korean, Japanese and Chinese, TLWG for Thai).
namespace engine::render {

struct Font {
    std::string name;
    std::vector<int> faces;  // ids of FontLibrary faces, in preference order
};

}  // namespace engine::render
