#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElementSource.h"

// A label: text in a font, size (interface units), colour, style and alignment inside its
// rectangle, with line breaks ("\n"), word wrapping at the rectangle's width (Wrap) and the
// rich-text tags <color=#RRGGBB>, <color=name>, <size=N>, <b> and <i>. Lines below the
// rectangle still show (Overflow) unless vertical overflow is Truncate. The text is
// rasterised once, at the size it is drawn, and the picture is kept until the text, a
// setting or the drawn size changes; colour alpha and fades cost nothing.
namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
  public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };
    using Anchor = render::TextAnchor;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The text without the rich-text tags (what a reader sees).
    std::string visibleText() const;

    const std::shared_ptr<const render::Font>& font() const { return font_; }
    // Null selects the default font.
    void SetFont(std::shared_ptr<const render::Font> font) { font_ = std::move(font); }
    // Looks the font up by name in the font table (unknown names are logged; the default is used).
    void SetFont(std::string_view name);
    void SetFont(std::nullptr_t) { font_.reset(); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    Anchor alignment() const { return alignment_; }
    void SetAlignment(Anchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on) { richText_ = on; }
    HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow o) { hOverflow_ = o; }
    VerticalOverflow verticalOverflow() const { return vOverflow_; }
    void SetVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    // The size of the text on one line (width) and wrapped at the current width (height).
    float preferredWidth();
    float preferredHeight();

    void Draw(DrawContext& ctx) override;
    LayoutSizes LayoutInput(int axis) override;

    // The last drawn picture (for tests and the input field's caret); empty before drawing.
    const render::TextBlock& lastBlock() const { return block_; }
    // Where the last drawn text ends, in local units: x, bottom and top of its last line.
    Vec2 caretBottom() const;
    float caretHeight() const;
    // The last drawn text's bounds in local units.
    render::Rect blockRect() const { return blockRect_; }

  private:
    render::TextSettings Settings(float width, float height, float ppu) const;
    // The same, with the font left empty; `ResolvedFont()` is the one Settings would take.
    render::TextSettings SettingsWithoutFont(float width, float height, float ppu) const;
    const std::shared_ptr<const render::Font>& ResolvedFont() const;
    float MeasurePpu() const;

    std::string text_;
    std::shared_ptr<const render::Font> font_;
    float fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    Anchor alignment_ = Anchor::UpperLeft;
    bool richText_ = true;
    HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow vOverflow_ = VerticalOverflow::Overflow;
    float lineSpacing_ = 1;

    // Picture cache.
    render::TextBlock block_;
    render::TextSettings blockSettings_;
    std::string blockText_;
    bool hasBlock_ = false;
    // An empty label's caret; one with text has it at the end of the drawn picture's last line,
    // worked out when asked (a label is drawn every frame, its caret seldom asked for).
    bool caretAtLastLine_ = false;
    Vec2 caretBottom_{};
    float caretHeight_ = 0;
    render::Rect blockRect_{};
    // Measure caches for the two axes.
    struct Measured {
        render::TextSettings settings;
        std::string text;
        Vec2 size{};
        bool valid = false;
    };
    Vec2 MeasureCached(Measured& cache, const render::TextSettings& s);
    Measured measureWide_, measureWrapped_;
};

}  // namespace engine::ui
