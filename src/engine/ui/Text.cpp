/*
 * Draws a string as a picture that is laid out once and kept until the text, font or settings
 * change, and reports preferred sizes to the layout through two further caches. Drawing and
 * measuring build their settings in the same place, so they agree on style and wrapping rules.
 * Draw also records where the caret belongs, so caretBottom and caretHeight describe the most
 * recent Draw rather than the present text.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Painter.h"
#include "engine/render/RichText.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::string Text::visibleText() const {
    return richText_ ? render::RichText::Strip(text_) : text_;
}

void Text::SetFont(std::string_view name) {
    auto* lib = render::FontLibrary::Current();
    font_ = lib ? lib->Get(name) : nullptr;
}

// Returns a reference to spare copying the shared handle. The static empty handle gives it
// something lasting to refer to when there is no font library.
const std::shared_ptr<const render::Font>& Text::ResolvedFont() const {
    static const std::shared_ptr<const render::Font> kNone;
    if (font_) return font_;
    if (auto* lib = render::FontLibrary::Current()) return lib->Default();
    return kNone;
}

render::TextSettings Text::Settings(float width, float height, float ppu) const {
    render::TextSettings s = SettingsWithoutFont(width, height, ppu);
    s.font = ResolvedFont();
    return s;
}

render::TextSettings Text::SettingsWithoutFont(float width, float height, float ppu) const {
    render::TextSettings s;
    s.fontSize = fontSize_;
    s.color = color_;
    s.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    s.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    s.richText = richText_;
    s.alignment = alignment_;
    s.wrap = hOverflow_ == HorizontalOverflow::Wrap;
    s.wrapWidth = width;
    // A height of -1 means no limit.
    s.maxHeight = vOverflow_ == VerticalOverflow::Truncate ? height : -1;
    s.lineSpacing = lineSpacing_;
    s.pixelsPerUnit = ppu;
    return s;
}

// The absolute value keeps a mirrored object measurable, and a scale of zero falls back to 1.
float Text::MeasurePpu() const {
    float s = std::fabs(gameObject().lossyScale().y);
    return s > 0 ? s : 1;
}

// Each cache holds a single result. The width and height queries use separate ones, because their
// settings differ and they would otherwise evict each other's result on every layout.
Vec2 Text::MeasureCached(Measured& cache, const render::TextSettings& s) {
    if (!cache.valid || !(s == cache.settings) || cache.text != text_) {
        cache.size = render::TextLayout::Measure(text_, s);
        cache.settings = s;
        cache.text = text_;
        cache.valid = true;
    }
    return cache.size;
}

float Text::preferredWidth() {
    render::TextSettings s = Settings(0, -1, MeasurePpu());
    s.wrap = false;
    s.maxHeight = -1;
    return MeasureCached(measureWide_, s).x;
}

// Wraps at the rectangle's present width, so the width has to be settled before the height is
// asked for.
float Text::preferredHeight() {
    render::Rect r = RectTransform::LocalRectOf(gameObject());
    render::TextSettings s = Settings(r.width, -1, MeasurePpu());
    s.maxHeight = -1;
    return MeasureCached(measureWrapped_, s).y;
}

LayoutSizes Text::LayoutInput(int axis) {
    LayoutSizes s;
    s.min = 0;
    s.preferred = axis == 0 ? preferredWidth() : preferredHeight();
    s.flexible = -1;
    return s;
}

Vec2 Text::caretBottom() const {
    if (!caretAtLastLine_) return caretBottom_;
    const render::TextBox& last = block_.boxes.back();
    // Boxes are placed downwards from the block's top, while the rectangle's y points up. For a
    // block at y 10 with height 60, a last line at 40 with height 20 has its bottom at 10.
    return {blockRect_.x + last.x + last.width, blockRect_.y + blockRect_.height - last.y - last.height};
}

float Text::caretHeight() const {
    return caretAtLastLine_ ? block_.boxes.back().height : caretHeight_;
}

void Text::Draw(DrawContext& ctx) {
    const render::Rect& r = ctx.rect;
    // The kept picture is compared with the settings without the font, whose shared handle
    // would otherwise be copied for every label of every frame.
    render::TextSettings s = SettingsWithoutFont(r.width, r.height, ctx.pixelsPerUnit);
    const std::shared_ptr<const render::Font>& font = ResolvedFont();
    const bool current =
        hasBlock_ && blockText_ == text_ && font == blockSettings_.font && s.SameBesidesFont(blockSettings_);
    if (!current) {
        // The font has to be in place before s is stored, since the next Draw compares its font
        // with the stored one.
        s.font = font;
        block_ = render::TextLayout::Render(text_, s);
        blockSettings_ = s;
        blockText_ = text_;
        hasBlock_ = true;
    }
    float bw = block_.size.x, bh = block_.size.y;
    float ax = render::AnchorX(alignment_), ay = render::AnchorY(alignment_);
    // The alignment takes its share of the free space. A block wider than its rectangle makes that
    // negative: 140 in 100, centred, starts 20 to the left.
    float x = r.x + (r.width - bw) * ax;
    float y = r.y + (r.height - bh) * ay;
    blockRect_ = {x, y, bw, bh};
    // Where typing continues: the end of the last line, or the aligned start of an empty label.
    caretAtLastLine_ = !block_.boxes.empty();
    if (!caretAtLastLine_) {
        // With no line to measure, the caret height comes from the font size: 20 gives 24.
        caretHeight_ = fontSize_ * 1.2f;
        caretBottom_ = {r.x + r.width * ax, r.y + (r.height - caretHeight_) * ay};
    }
    // Returns only after the caret is recorded, so an empty label still has one.
    if (!block_.bitmap) return;
    Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    Vec2 q[4];
    bool upright = std::fabs(ctx.axisX.y) < 1e-4f && std::fabs(ctx.axisY.x) < 1e-4f && ctx.axisX.x > 0 &&
                   ctx.axisY.y > 0;
    if (upright) {
        // Whole pixels, so the picture is copied one to one and stays sharp.
        Vec2 bl = ctx.ToScreen({x, y});
        Vec2 tl = ctx.ToScreen({x, y + bh});
        // The top-left corner is rounded and the size taken from the bitmap, as rounding each
        // corner by itself could stretch the picture by a pixel.
        float left = std::round(bl.x), top = std::round(tl.y);
        float w = static_cast<float>(block_.bitmap->width()), h = static_cast<float>(block_.bitmap->height());
        q[0] = {left, top - h};
        q[1] = {left + w, top - h};
        q[2] = {left + w, top};
        q[3] = {left, top};
    } else {
        // A rotated or mirrored label cannot line up with the pixels, so its exact corners are
        // used.
        q[0] = ctx.ToScreen({x, y});
        q[1] = ctx.ToScreen({x + bw, y});
        q[2] = ctx.ToScreen({x + bw, y + bh});
        q[3] = ctx.ToScreen({x, y + bh});
    }
    // The text colour already went into the picture through the settings, so only the state tint
    // colours it here, with the alpha taken from c.
    Color tint{stateTint_.r, stateTint_.g, stateTint_.b, c.a};
    ctx.painter.Quad(block_.bitmap.get(), q, {0, 0, 1, 1}, tint);
}

}  // namespace engine::ui
