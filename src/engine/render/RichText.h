#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

// The rich-text tags of labels: <color=#RRGGBB>, <color=#RRGGBBAA> and named colours
// (<color=red>), <size=N> (in the label's units), <b> and <i>, each closed by its </tag>.
// Tags nest; a tag that is malformed, unknown or closes nothing open is shown as text.
namespace engine::render {

struct RichRun {
    std::u32string text;
    Color color;
    float size = 14;
    bool bold = false;
    bool italic = false;
};

struct RichStyle {
    Color color;
    float size = 14;
    bool bold = false;
    bool italic = false;
};

class RichText {
  public:
    // Runs of uniform style; with `rich` false the whole text is one run with tags as text.
    static std::vector<RichRun> Parse(std::string_view utf8, const RichStyle& base, bool rich);
    // The text a reader sees: tags removed (only the tags Parse understands).
    static std::string Strip(std::string_view utf8);
};

}  // namespace engine::render
