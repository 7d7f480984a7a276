#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Font.h"

// Lays out and rasterises label text: rich-text runs, a face per character by glyph
// coverage, line breaks at "\n", word wrapping (at spaces, between CJK characters, and
// inside a word that is wider than the line), line spacing and per-line alignment.
// Sizes are in the label's units; `pixelsPerUnit` is how many screen pixels one unit
// covers, so text is rasterised at the size it is drawn and stays sharp.
namespace engine::render {

class Bitmap;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal and vertical placement fractions of an anchor (0 left/bottom, 1 right/top).
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

struct TextSettings {
    std::shared_ptr<const Font> font;
    float fontSize = 14;
    Color color;  // the colour of text outside colour tags (alpha is applied when drawing)
    bool bold = false, italic = false;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float wrapWidth = 0;   // units; used when wrap is on
    float maxHeight = -1;  // units; lines below it are left out (negative: no limit)
    float lineSpacing = 1;
    float pixelsPerUnit = 1;

    bool operator==(const TextSettings& o) const;
    // Equal in everything but the font.
    bool SameBesidesFont(const TextSettings& o) const;
};

// One drawn piece of a line, in units from the block's top-left corner (y down).
struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;
    int face = -1;
    std::string text;
};

struct TextBlock {
    std::shared_ptr<Bitmap> bitmap;  // null when there is nothing to draw
    Vec2 size;                       // units
    int lineCount = 0;
    int missingGlyphs = 0;  // characters that no face of the font has
    std::vector<TextBox> boxes;
};

class TextLayout {
  public:
    // The size the text takes (units): its widest line and the height of all lines.
    static Vec2 Measure(std::string_view text, const TextSettings& settings);
    // Lays out and rasterises the text into one bitmap. The same text with the same settings
    // answers the block made before (the bitmap shared) while it is among the recent ones.
    static TextBlock Render(std::string_view text, const TextSettings& settings);
    // How many times text was rasterised since start (cached labels add nothing).
    static uint64_t Rasterisations();
    // Drops the recent blocks (the font library that made them goes).
    static void ForgetBlocks();

  private:
    static TextBlock Rasterise(std::string_view text, const TextSettings& settings);
};

}  // namespace engine::render
