/*
 * Turns text and its settings into a bitmap with placed boxes. Render looks in a shared cache
 * first; on a miss Rasterise runs Layout and draws the segments onto one surface, while Measure
 * runs Layout alone, so both get their size from the same code. Layout turns styled runs into
 * items, items into line ranges, and ranges into segments measured in pixels. Pixel results are
 * divided by pixelsPerUnit on the way out. Cached blocks are found by equality and hash of the
 * settings, which have to ignore the same fields.
 */
#include "engine/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/Statics.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Colors.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"

namespace engine::render {
namespace {

// Goes up once per Rasterise call that has an area to draw; cache hits and empty blocks leave it
// alone.
uint64_t gRasterisations = 0;
const StartValues startValues{gRasterisations};

// Laid-out and rasterised blocks by text and settings, the most recently used first. Labels
// that show the same text the same way (the damage numbers of a wave repeat a few values)
// share one bitmap: it is rasterised once and made a texture once. Bounded in entries and in
// pixels; emptied when the font library goes, whose faces the blocks were made with.
class BlockCache {
  public:
    // The returned pointer lasts only until the entry is evicted or the cache cleared, so Render
    // copies the block out at once.
    const TextBlock* Find(std::string_view text, const TextSettings& settings) {
        auto it = index_.find(Key{std::string(text), settings});
        if (it == index_.end()) return nullptr;
        // Splicing moves the list node itself, so the iterator held in index_ stays valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    void Add(std::string_view text, const TextSettings& settings, const TextBlock& block) {
        Key key{std::string(text), settings};
        // A second list entry for the same key would have no index entry of its own, and evicting
        // it would erase the other one's.
        if (index_.count(key)) return;
        const size_t bytes = BytesOf(block);
        // The limit is 2 MiB, which a 1024 by 512 bitmap just meets. It also means the newest
        // entry alone can never exceed kMaxBytes, so the loop below stops before evicting it.
        if (bytes > kMaxBytes / 8) return;  // a page of text is not worth keeping
        entries_.emplace_front(key, block);
        index_.emplace(std::move(key), entries_.begin());
        bytes_ += bytes;
        while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
            // The size and the key are read from the last entry, so both steps must come before
            // pop_back.
            bytes_ -= BytesOf(entries_.back().second);
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
    }

    void Clear() {
        index_.clear();
        entries_.clear();
        bytes_ = 0;
    }

  private:
    static constexpr size_t kMaxEntries = 2048;
    static constexpr size_t kMaxBytes = 16u << 20;

    struct Key {
        std::string text;
        TextSettings settings;
        bool operator==(const Key& o) const { return text == o.text && settings == o.settings; }
    };
    // Keys that compare equal must hash equal, so whatever TextSettings::operator== ignores (the
    // colour's alpha, the wrap width without wrapping) must stay out of the hash too.
    struct KeyHash {
        static size_t Bits(float f) {
            if (f == 0) return 0;  // 0 and -0 are the same setting
            uint32_t u = 0;
            std::memcpy(&u, &f, sizeof u);
            return u;
        }
        size_t operator()(const Key& k) const {
            const TextSettings& s = k.settings;
            size_t h = std::hash<std::string>()(k.text);
            auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
            mix(std::hash<const void*>()(s.font.get()));
            mix(Bits(s.fontSize));
            mix(Bits(s.color.r));
            mix(Bits(s.color.g));
            mix(Bits(s.color.b));
            // Packs the flags into separate bits with the alignment above them: bold, wrap and
            // MiddleCenter (4) give 1 + 8 + 64 = 73. A new flag needs a free bit below the
            // alignment or a larger shift.
            mix(static_cast<size_t>(s.bold) | static_cast<size_t>(s.italic) << 1 |
                static_cast<size_t>(s.richText) << 2 | static_cast<size_t>(s.wrap) << 3 |
                static_cast<size_t>(s.alignment) << 4);
            if (s.wrap) mix(Bits(s.wrapWidth));  // the width counts only when lines wrap
            mix(Bits(s.maxHeight));
            mix(Bits(s.lineSpacing));
            mix(Bits(s.pixelsPerUnit));
            return h;
        }
    };
    using Entries = std::list<std::pair<Key, TextBlock>>;

    // Four bytes per pixel, as in the 32-bit surface Rasterise makes. A block without a bitmap
    // counts as 0, so only kMaxEntries bounds such blocks.
    static size_t BytesOf(const TextBlock& b) {
        return b.bitmap ? static_cast<size_t>(b.bitmap->width()) * static_cast<size_t>(b.bitmap->height()) * 4
                        : 0;
    }

    Entries entries_;
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
    size_t bytes_ = 0;
};

BlockCache& Cache() {
    static BlockCache cache;
    return cache;
}
const OnReset clearCache{[] { Cache().Clear(); }};

// One character with its resolved face and style. The advance is in pixels and serves line
// breaking only; final widths are measured per segment.
struct Item {
    char32_t cp;
    int face;
    int px;
    bool bold, italic;
    Color color;
    int advance;
};

// Neighbouring characters of one style, measured and drawn in one call. x is in pixels from the
// line's left edge, before alignment shifts the line.
struct Segment {
    std::u32string text;
    int face, px;
    bool bold, italic;
    Color color;
    int x = 0, width = 0;
};

struct Line {
    std::vector<Segment> segments;
    int width = 0, height = 0, ascent = 0;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0;
}

// Characters next to which a line may break without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool SameStyle(const Item& a, const Segment& s) {
    return a.face == s.face && a.px == s.px && a.bold == s.bold && a.italic == s.italic && a.color == s.color;
}

// Layout's result in pixels. Missing characters are counted over the whole text, including lines
// that the height limit drops.
struct Laid {
    std::vector<Line> lines;
    int width = 0, height = 0;
    int missing = 0;
};

// Without a font library or a font with faces the result is empty: no lines and zero size.
Laid Layout(std::string_view text, const TextSettings& st) {
    Laid out;
    FontLibrary* lib = FontLibrary::Current();
    if (!lib) return out;
    std::shared_ptr<const Font> font = st.font ? st.font : lib->Default();
    if (!font || font->faces.empty()) return out;
    const float ppu = st.pixelsPerUnit > 0 ? st.pixelsPerUnit : 1;
    // At least one pixel, whatever the scale: 12 units at 1.5 pixels per unit give 18, and 0.2
    // units at 1 give 1 rather than 0.
    auto toPx = [&](float units) { return std::max(1, static_cast<int>(std::lround(units * ppu))); };

    RichStyle base{st.color, st.fontSize, st.bold, st.italic};
    // Keeps the label's alpha out of the bitmap. Settings that differ only in alpha compare equal
    // and share a block, which would be wrong if alpha were drawn in.
    base.color.a = 1;
    std::vector<RichRun> runs = RichText::Parse(text, base, st.richText);

    // Characters with their faces; "\n" stays as a marker with face -2.
    std::vector<Item> items;
    int prevFace = -1;
    for (const RichRun& r : runs) {
        int px = toPx(r.size);
        for (char32_t cp : r.text) {
            // Dropping the carriage return makes "\r\n" a single line break.
            if (cp == U'\r') continue;
            if (cp == U'\n') {
                items.push_back({cp, -2, px, r.bold, r.italic, r.color, 0});
                prevFace = -1;
                continue;
            }
            if (cp == U'\t') cp = U' ';
            int face = lib->FaceFor(*font, cp, prevFace);
            if (face < 0) {
                // Control characters and spaces are not reported as missing. The font's first face
                // stands in, so the character still has an advance and a segment to belong to.
                if (!IsSpace(cp) && cp >= 0x20) ++out.missing;
                face = font->faces.front();
            }
            prevFace = face;
            items.push_back(
                {cp, face, px, r.bold, r.italic, r.color, lib->Advance(face, px, r.bold, r.italic, cp)});
        }
    }

    // Greedy line breaking over [begin, end) item ranges.
    const bool wrap = st.wrap && st.wrapWidth > 0;
    const int maxW = wrap ? static_cast<int>(std::floor(st.wrapWidth * ppu + 0.5f)) : 0;
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t lineStart = 0;
    int lineW = 0;
    size_t lastBreak = 0;  // a break is allowed before this index (0: none in this line)
    // Never allows a break before a space or a combining mark: spaces stay at the end of the line
    // they follow, where they are trimmed, and marks stay with their base character.
    auto canBreakBefore = [&](size_t i) {
        if (i <= lineStart || i >= items.size()) return false;
        const Item& a = items[i - 1];
        const Item& b = items[i];
        if (IsSpace(b.cp) || IsCombiningMark(b.cp)) return false;
        return IsSpace(a.cp) || IsCjk(a.cp) || IsCjk(b.cp);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // The marker belongs to no range, as one ends before it and the next starts after it.
        // "a\n\nb" gives [0,1), [2,2) and [3,4), the middle one being an empty line.
        if (it.face == -2) {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            lineW = 0;
            lastBreak = 0;
            continue;
        }
        // Noted before the width test, so that a break right before this very character can be
        // used.
        if (canBreakBefore(i)) lastBreak = i;
        // With 10-pixel characters and a 40-pixel limit, "ab cd" overflows at "d": the cut falls
        // before "c", and the new line starts with the 10 pixels of "c" already counted. Spaces
        // may hang over the limit, and a line keeps at least one character however narrow the
        // limit.
        if (wrap && i > lineStart && lineW + it.advance > maxW && !IsSpace(it.cp) &&
            !IsCombiningMark(it.cp)) {
            // Without a break point in this line, the word itself is split before the current
            // character.
            size_t cut = lastBreak > lineStart ? lastBreak : i;
            ranges.push_back({lineStart, cut});
            lineStart = cut;
            lastBreak = 0;
            lineW = 0;
            for (size_t k = cut; k < i; ++k) lineW += items[k].advance;
        }
        lineW += it.advance;
    }
    // Always added, so empty text or a final "\n" still yields an empty line with a height.
    ranges.push_back({lineStart, items.size()});

    // Segments of uniform style per line, measured by SDL_ttf for exact widths.
    int basePx = toPx(st.fontSize);
    TTF_Font* baseFont = lib->Open(font->faces.front(), basePx, st.bold, st.italic);
    const float spacing = st.lineSpacing > 0 ? st.lineSpacing : 1;
    int y = 0;
    // Zero is a real limit; only a negative maxHeight means none.
    const int maxH = st.maxHeight >= 0 ? static_cast<int>(std::floor(st.maxHeight * ppu + 0.5f)) : -1;
    for (auto [b, e] : ranges) {
        while (e > b && IsSpace(items[e - 1].cp)) --e;  // trailing spaces take no room
        Line line;
        for (size_t i = b; i < e; ++i) {
            const Item& it = items[i];
            if (line.segments.empty() || !SameStyle(it, line.segments.back()))
                line.segments.push_back({{}, it.face, it.px, it.bold, it.italic, it.color});
            line.segments.back().text.push_back(it.cp);
        }
        int skip = baseFont ? TTF_FontLineSkip(baseFont) : basePx;
        int ascent = baseFont ? TTF_FontAscent(baseFont) : basePx;
        // The base font's metrics are for empty lines. A line with text starts from zero, so small
        // text can make it lower than a base line.
        if (!line.segments.empty()) skip = ascent = 0;
        for (Segment& s : line.segments) {
            TTF_Font* f = lib->Open(s.face, s.px, s.bold, s.italic);
            if (!f) continue;
            std::string u = utf8::Encode(s.text);
            int w = 0, h = 0;
            // Measures the segment as a whole, the way it is drawn, instead of adding up the
            // advances.
            TTF_SizeUTF8(f, u.c_str(), &w, &h);
            s.x = line.width;
            s.width = w;
            line.width += w;
            skip = std::max(skip, TTF_FontLineSkip(f));
            ascent = std::max(ascent, TTF_FontAscent(f));
        }
        // Only the height is scaled, not the ascent, so extra spacing falls below the text.
        line.height = static_cast<int>(std::lround(static_cast<float>(skip) * spacing));
        line.ascent = ascent;
        // The first line that does not fit whole ends the layout: with a limit of 50 and lines of
        // 20, two lines stay and the height is 40.
        if (maxH >= 0 && y + line.height > maxH && !out.lines.empty()) break;
        if (maxH >= 0 && line.height > maxH) break;
        y += line.height;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.height = y;
    return out;
}

}  // namespace

// Relies on the enum listing rows of three from left to right: LowerCenter is 7, and 7 % 3 = 1
// gives 0.5.
float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// Rows run from the top down, so row 0 gives 1 and LowerCenter (7 / 3 = 2) gives 0.
float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

bool TextSettings::operator==(const TextSettings& o) const {
    return font == o.font && SameBesidesFont(o);
}

// A field added to TextSettings must be compared here, or the cache would answer with a block made
// for another value.
bool TextSettings::SameBesidesFont(const TextSettings& o) const {
    return fontSize == o.fontSize && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           bold == o.bold && italic == o.italic && richText == o.richText && alignment == o.alignment &&
           wrap == o.wrap && (!wrap || wrapWidth == o.wrapWidth) && maxHeight == o.maxHeight &&
           lineSpacing == o.lineSpacing && pixelsPerUnit == o.pixelsPerUnit;
}

Vec2 TextLayout::Measure(std::string_view text, const TextSettings& settings) {
    Laid l = Layout(text, settings);
    float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1;
    return {static_cast<float>(l.width) / ppu, static_cast<float>(l.height) / ppu};
}

TextBlock TextLayout::Render(std::string_view text, const TextSettings& settings) {
    if (const TextBlock* known = Cache().Find(text, settings)) return *known;
    TextBlock block = Rasterise(text, settings);
    // Without a library the block is empty; keeping it would hide the text once a library exists.
    if (FontLibrary::Current()) Cache().Add(text, settings, block);
    return block;
}

void TextLayout::ForgetBlocks() {
    Cache().Clear();
}

TextBlock TextLayout::Rasterise(std::string_view text, const TextSettings& settings) {
    TextBlock block;
    Laid l = Layout(text, settings);
    float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1;
    block.size = {static_cast<float>(l.width) / ppu, static_cast<float>(l.height) / ppu};
    block.lineCount = static_cast<int>(l.lines.size());
    block.missingGlyphs = l.missing;
    FontLibrary* lib = FontLibrary::Current();
    // Size, line count and missing characters are already set, so a blank text still reports its
    // height.
    if (l.width <= 0 || l.height <= 0 || !lib) return block;

    ++gRasterisations;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return block;
    SDL_FillRect(surf, nullptr, 0);
    const float ax = AnchorX(settings.alignment);
    int y = 0;
    for (const Line& line : l.lines) {
        // Aligns the line within the widest one: a 60-pixel line in a 100-pixel block starts at 20
        // when centred.
        int lineX = static_cast<int>(std::lround(static_cast<float>(l.width - line.width) * ax));
        for (const Segment& s : line.segments) {
            TTF_Font* f = lib->Open(s.face, s.px, s.bold, s.italic);
            if (!f || s.text.empty()) continue;
            std::string u = utf8::Encode(s.text);
            Rgba8 c = ToRgba8(s.color);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, u.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
            if (!glyphs) continue;
            // Copies the glyph pixels with their alpha. Blending them onto the transparent surface
            // would darken their soft edges.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            // Puts fonts of different sizes on one baseline: with a line ascent of 30, a font with
            // ascent 18 starts 12 pixels lower.
            SDL_Rect dst{lineX + s.x, y + line.ascent - TTF_FontAscent(f), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, surf, &dst);
            SDL_FreeSurface(glyphs);
            // The box spans the full line height, not just the segment's own glyphs.
            block.boxes.push_back({static_cast<float>(lineX + s.x) / ppu, static_cast<float>(y) / ppu,
                                   static_cast<float>(s.width) / ppu, static_cast<float>(line.height) / ppu,
                                   s.face, u});
        }
        y += line.height;
    }
    block.bitmap = std::make_shared<Bitmap>(surf);
    return block;
}

uint64_t TextLayout::Rasterisations() {
    return gRasterisations;
}

}  // namespace engine::render
