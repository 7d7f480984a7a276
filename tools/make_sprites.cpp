// Makes the game's sprite pictures, assets/sprites/<name>.png, from two icon collections (the
// game-icons set and the Twitter emoji set, installed by `npm install` in tools/sprites) and
// the table tools/sprites/sprites.json. Every sprite name the game uses is made: the names of
// the scene layout and the templates, the icon names built from sheet ids, the catalogue's
// listed names and the table's own "names". A name that no rule of the table matches, or a
// rule that names a missing icon, stops the run before anything is written. PNG files of the
// folder that no name asks for any more are removed.
//
//   make_sprites [--assets DIR] [--table FILE] [--icons DIR] [--check] [--only GLOB] [--sheet FILE]
//
// --check makes everything in memory and writes nothing; --only makes the matching names only;
// --sheet also writes one PNG of every picture made, side by side, to look them over at once.
//
// A rule (the first one whose "match" fits a name wins; "*" matches any text, "{a,b}" either
// word):
//   {"match": "new/icon/unit/0", "badge": "circle", "badgeColor": "#3A7BD5", "size": [128, 128],
//    "layers": [{"icon": "game-icons:bow-arrow", "color": "#FFFFFF", "scale": 0.8,
//                "rotate": 0, "flip": false, "offset": [0, 0], "shadow": true,
//                "outline": "#00000000"},
//               {"text": "QUILLMARCH", "color": "#FFFFFF", "scale": 0.3}],
//    "tile": "ground", "grey": false}
// "badge", "badgeColor" (also the colour of a tile) and "size" default to the sprite
// catalogue's entry for the name (its shape, colour and size), so the pictures keep the look
// of each category; "outlineBadge": false drops the badge's darker edge. In a layer, "color"
// is the colour of a one-colour icon or of a text, "scale" its size as a fraction of the
// picture, "rotate" degrees clockwise, "offset" a shift in fractions of the picture (y up),
// "shadow" a soft drop shadow (default on badges), "outline" a rim in that colour, and
// "stretch": true lets a square icon fill a long box. "icon" and its layer keys may stand in
// the rule itself for a single layer. "tile" draws a procedural surface instead of a badge
// (ground, outside, wall, base_pad, grid, grade_frame, white, clear). "grey" dims the picture
// (the greyed-out "_dis" variants). "about" is a note for the reader.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Colors.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/TextLayout.h"
#include "sheets/Content_check.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::render::PlaceholderLook;
using Json = nlohmann::json;

// ---- Names and patterns ---------------------------------------------------------------------

// Whether `text` fits the pattern: "*" any text (slashes included), "{a,b}" one of the words.
bool Matches(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        for (size_t i = 0; i <= text.size(); ++i)
            if (Matches(pattern.substr(1), text.substr(i))) return true;
        return false;
    }
    if (pattern[0] == '{') {
        // The words of the braces, split at the commas outside nested braces.
        std::vector<std::string_view> words;
        size_t start = 1, depth = 0, close = std::string_view::npos;
        for (size_t i = 1; i < pattern.size() && close == std::string_view::npos; ++i) {
            if (pattern[i] == '{')
                ++depth;
            else if (pattern[i] == '}' && depth > 0)
                --depth;
            else if ((pattern[i] == ',' || pattern[i] == '}') && depth == 0) {
                words.push_back(pattern.substr(start, i - start));
                start = i + 1;
                if (pattern[i] == '}') close = i;
            }
        }
        if (close == std::string_view::npos) return false;
        const std::string rest(pattern.substr(close + 1));
        for (std::string_view word : words)
            if (Matches(std::string(word) + rest, text)) return true;
        return false;
    }
    return !text.empty() && text[0] == pattern[0] && Matches(pattern.substr(1), text.substr(1));
}

bool RuleMatches(const Json& rule, const std::string& name) {
    const Json& m = rule["match"];
    if (m.is_string()) return Matches(m.get<std::string>(), name);
    for (const Json& p : m)
        if (Matches(p.get<std::string>(), name)) return true;
    return false;
}

// ---- Pixels ---------------------------------------------------------------------------------

Color ColorOf(const Json& v, Color fallback) {
    Color c = fallback;
    if (v.is_string() && !engine::render::ParseHexColor(v.get<std::string>(), c))
        throw std::runtime_error("bad colour " + v.dump());
    return c;
}

std::string Hex(Color c) {
    auto b = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02X}{:02X}{:02X}", b(c.r), b(c.g), b(c.b));
}

SDL_Surface* NewSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    return s;
}

uint32_t& At(SDL_Surface* s, int x, int y) {
    return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

uint32_t Pack(float r, float g, float b, float a) {
    auto q = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Draws `src` over `dst` with its top-left corner at (x, y), blending by alpha.
void Over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect r{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &r);
}

// A copy of the surface in one colour, keeping its alpha times `alpha`.
SDL_Surface* Silhouette(SDL_Surface* src, Color c, float alpha) {
    SDL_Surface* s = NewSurface(src->w, src->h);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x) {
            float a = static_cast<float>(At(src, x, y) >> 24) / 255.0f * alpha * c.a;
            At(s, x, y) = Pack(c.r, c.g, c.b, a);
        }
    return s;
}

void Grey(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = At(s, x, y);
            float r = ((p >> 16) & 255) / 255.0f, g = ((p >> 8) & 255) / 255.0f, b = (p & 255) / 255.0f;
            float l = (0.299f * r + 0.587f * g + 0.114f * b) * 0.6f + 0.08f;
            At(s, x, y) = Pack(l, l, l, (p >> 24) / 255.0f);
        }
}

// ---- Icon collections -----------------------------------------------------------------------

// One collection in the iconify JSON form: SVG bodies on a shared grid.
struct IconSet {
    Json icons, aliases;
    float width = 16, height = 16;

    const Json* Find(const std::string& name, float& w, float& h, float& left, float& top) const {
        std::string n = name;
        for (int hops = 0; hops < 4 && !icons.contains(n) && aliases.contains(n); ++hops)
            n = aliases[n]["parent"].get<std::string>();
        if (!icons.contains(n)) return nullptr;
        const Json& icon = icons[n];
        w = icon.value("width", width);
        h = icon.value("height", height);
        left = icon.value("left", 0.0f);
        top = icon.value("top", 0.0f);
        return &icon;
    }
};

std::map<std::string, IconSet> LoadIconSets(const fs::path& folder) {
    std::map<std::string, IconSet> sets;
    for (const char* set : {"game-icons", "twemoji"}) {
        std::ifstream in(folder / set / "icons.json", std::ios::binary);
        if (!in)
            throw std::runtime_error("no icon collection " + (folder / set).string() +
                                     " (run npm install in tools/sprites)");
        Json j = Json::parse(in);
        IconSet s;
        s.width = j.value("width", 16.0f);
        s.height = j.value("height", s.width);
        s.icons = std::move(j["icons"]);
        if (j.contains("aliases")) s.aliases = std::move(j["aliases"]);
        sets[set] = std::move(s);
    }
    return sets;
}

// The icon rasterised into w×h pixels: one-colour icons in `color`, turned by `rotate` degrees
// (clockwise) and mirrored when `flip`. A box wider than tall shows the icon's middle band.
SDL_Surface* RasterIcon(const std::map<std::string, IconSet>& sets, const std::string& ref, Color color,
                        int w, int h, float rotate, bool flip) {
    size_t colon = ref.find(':');
    auto set = sets.find(ref.substr(0, colon));
    float iw, ih, left, top;
    const Json* icon = set == sets.end() || colon == std::string::npos
                           ? nullptr
                           : set->second.Find(ref.substr(colon + 1), iw, ih, left, top);
    if (!icon) throw std::runtime_error("no icon " + ref);
    std::string body = (*icon)["body"].get<std::string>();
    for (size_t at = body.find("currentColor"); at != std::string::npos; at = body.find("currentColor", at))
        body.replace(at, 12, Hex(color));
    const float cx = left + iw / 2, cy = top + ih / 2;
    // A turn that is no quarter turn widens the view, so a diagonal icon turned level (an arrow
    // to fly along x) keeps its ends.
    const float turn = rotate * 3.14159265f / 180.0f;
    const float widen = std::fabs(std::cos(turn)) + std::fabs(std::sin(turn));
    float vw = iw * widen, vh = ih * widen;
    if (w * vh > h * vw)
        vh = vw * static_cast<float>(h) / static_cast<float>(w);
    else
        vw = vh * static_cast<float>(w) / static_cast<float>(h);
    std::string transform = fmt::format("rotate({} {} {})", rotate, cx, cy);
    if (flip) transform += fmt::format(" translate({} 0) scale(-1 1)", 2 * cx);
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"{} {} {} {}\">"
        "<g transform=\"{}\"{}>{}</g></svg>",
        w, h, cx - vw / 2, cy - vh / 2, vw, vh, transform,
        color.a < 1 ? fmt::format(" opacity=\"{}\"", color.a) : "", body);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) throw std::runtime_error("cannot draw " + ref + ": " + IMG_GetError());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

// ---- Procedural tiles -----------------------------------------------------------------------

// Smooth noise in [0, 1] that repeats every `period` pixels, so tiles join without seams.
float Noise(float x, float y, int period, uint32_t seed) {
    auto hash = [&](int ix, int iy) {
        ix = ((ix % period) + period) % period;
        iy = ((iy % period) + period) % period;
        uint32_t h = static_cast<uint32_t>(ix) * 374761393u + static_cast<uint32_t>(iy) * 668265263u +
                     seed * 2654435761u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(x0, y0) + (hash(x0 + 1, y0) - hash(x0, y0)) * fx;
    float b = hash(x0, y0 + 1) + (hash(x0 + 1, y0 + 1) - hash(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

// Noise of three octaves over a w-pixel tile.
float Mottle(int x, int y, int w, uint32_t seed) {
    float n = 0, weight = 0;
    for (int octave = 0, cells = 4; octave < 3; ++octave, cells *= 2) {
        float k = static_cast<float>(cells) / static_cast<float>(w);
        float wgt = 1.0f / static_cast<float>(1 << octave);
        n += Noise(static_cast<float>(x) * k, static_cast<float>(y) * k, cells, seed + octave) * wgt;
        weight += wgt;
    }
    return n / weight;
}

SDL_Surface* Tile(const std::string& kind, int w, int h, Color base) {
    static const std::set<std::string> kKinds = {"ground", "outside",     "wall",  "base_pad",
                                                 "grid",   "grade_frame", "white", "clear"};
    if (!kKinds.count(kind)) throw std::runtime_error("no tile kind " + kind);
    SDL_Surface* s = NewSurface(w, h);
    auto put = [&](int x, int y, Color c, float shade, float a = 1) {
        At(s, x, y) = Pack(c.r * shade, c.g * shade, c.b * shade, a);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float n = Mottle(x, y, w, 7);
            if (kind == "ground" || kind == "outside") {
                // Grass: soft lighter and darker patches (the tile is stretched over the field).
                float shade = 0.8f + 0.4f * n;
                put(x, y, base, shade);
            } else if (kind == "wall") {
                // A stone ridge seen from above: lit top edge, shaded lower edge, rough face.
                float t = static_cast<float>(y) / static_cast<float>(h - 1);
                float shade = 0.85f + 0.25f * n;
                if (t < 0.12f)
                    shade = 1.3f;
                else if (t > 0.85f)
                    shade = 0.55f;
                put(x, y, base, shade);
            } else if (kind == "base_pad") {
                // Flagstones: a 4×4 grid of slabs with dark joints and a darker rim.
                const int cells = 4, cw = w / cells;
                int jx = x % cw, jy = y % cw;
                bool joint = jx < 2 || jy < 2;
                bool rim = x < w / 16 || y < h / 16 || x >= w - w / 16 || y >= h - h / 16;
                float slab = Noise(static_cast<float>(x / cw), static_cast<float>(y / cw), cells, 11);
                float shade = joint ? 0.6f : 0.9f + 0.2f * slab + 0.1f * (n - 0.5f);
                if (rim) shade = 0.55f;
                put(x, y, base, shade);
            } else if (kind == "grid") {
                // One placement cell: a thin line along its edges.
                bool line = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                if (line) put(x, y, base, 1, 0.35f);
            } else if (kind == "grade_frame") {
                // A white rounded frame, tinted by the grade colour, around a faintly tinted inside.
                float r = std::min(w, h) * 0.18f, t = std::max(3.0f, std::min(w, h) * 0.08f);
                float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                float qx = std::fabs(fx - w / 2.0f) - (w / 2.0f - r),
                      qy = std::fabs(fy - h / 2.0f) - (h / 2.0f - r);
                float d =
                    r - std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - std::min(std::max(qx, qy), 0.0f);
                if (d <= 0) continue;
                float edge = std::clamp(d, 0.0f, 1.0f);
                put(x, y, base, 1, (d < t ? 1.0f : 0.22f) * edge);
            } else if (kind == "white") {
                put(x, y, base, 1, base.a);
            }
            // "clear" leaves the pixel transparent.
        }
    return s;
}

// ---- One picture ----------------------------------------------------------------------------

struct Maker {
    engine::render::SpriteCatalogue& catalogue;
    const std::map<std::string, IconSet>& sets;

    SDL_Surface* Make(const std::string& name, const Json& rule) const {
        PlaceholderLook look;
        const bool listed = catalogue.LookOf(name, look);
        if (rule.contains("size"))
            look.size = {rule["size"][0].get<float>(), rule["size"][1].get<float>()};
        else if (!listed)
            throw std::runtime_error("no size: the catalogue lists no entry and the rule gives none");
        const int w = static_cast<int>(std::lround(look.size.x)),
                  h = static_cast<int>(std::lround(look.size.y));
        look.color = ColorOf(rule.value("badgeColor", Json()), look.color);
        look.label.clear();
        SDL_Surface* s = nullptr;
        bool badge = false;
        if (rule.contains("tile")) {
            s = Tile(rule["tile"].get<std::string>(), w, h, look.color);
        } else {
            static const std::map<std::string, PlaceholderLook::Shape> kShapes = {
                {"rect", PlaceholderLook::Shape::Rect},
                {"roundrect", PlaceholderLook::Shape::RoundRect},
                {"circle", PlaceholderLook::Shape::Circle},
                {"diamond", PlaceholderLook::Shape::Diamond},
                {"triangle", PlaceholderLook::Shape::Triangle},
                {"frame", PlaceholderLook::Shape::Frame},
                {"none", PlaceholderLook::Shape::None}};
            if (rule.contains("badge")) look.shape = kShapes.at(rule["badge"].get<std::string>());
            if (rule.contains("outlineBadge")) look.outline = rule["outlineBadge"].get<bool>();
            badge = look.shape != PlaceholderLook::Shape::None;
            s = badge ? engine::render::DrawPlaceholder(look) : NewSurface(w, h);
        }
        const float lum = 0.299f * look.color.r + 0.587f * look.color.g + 0.114f * look.color.b;
        const Color onBadge = lum > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{1, 1, 1, 1};
        Json layers = rule.value("layers", Json::array());
        if (rule.contains("icon") || rule.contains("text")) layers.insert(layers.begin(), rule);
        for (const Json& layer : layers) Layer(s, layer, badge, badge ? onBadge : Color{1, 1, 1, 1});
        if (rule.value("grey", false)) Grey(s);
        return s;
    }

    void Layer(SDL_Surface* s, const Json& layer, bool badge, Color defaultColor) const {
        const Color color = ColorOf(layer.value("color", Json()), defaultColor);
        const float scale = layer.value("scale", badge ? 0.72f : 0.96f);
        const float ox = layer.contains("offset") ? layer["offset"][0].get<float>() : 0.0f;
        const float oy = layer.contains("offset") ? layer["offset"][1].get<float>() : 0.0f;
        SDL_Surface* piece = nullptr;
        if (layer.contains("icon")) {
            // Square icons keep their shape in a long box; long boxes take the icon's middle band.
            int iw = std::max(1, static_cast<int>(std::lround(s->w * scale)));
            int ih = std::max(1, static_cast<int>(std::lround(s->h * scale)));
            if (!layer.value("stretch", false) && s->w != s->h &&
                std::min(s->w, s->h) * 3 > std::max(s->w, s->h))
                iw = ih = std::min(iw, ih);
            piece = RasterIcon(sets, layer["icon"].get<std::string>(), color, iw, ih,
                               layer.value("rotate", 0.0f), layer.value("flip", false));
        } else {
            engine::render::TextSettings ts;
            ts.fontSize = s->h * scale;
            ts.color = color;
            ts.bold = true;
            ts.richText = false;
            ts.alignment = engine::render::TextAnchor::MiddleCenter;
            ts.wrap = false;
            engine::render::TextBlock b =
                engine::render::TextLayout::Render(layer["text"].get<std::string>(), ts);
            while (b.bitmap && b.bitmap->width() > s->w * 0.92f && ts.fontSize > 6) {
                ts.fontSize *= 0.9f;
                b = engine::render::TextLayout::Render(layer["text"].get<std::string>(), ts);
            }
            if (!b.bitmap) return;
            piece = SDL_ConvertSurfaceFormat(b.bitmap->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
        }
        const int x = (s->w - piece->w) / 2 + static_cast<int>(std::lround(ox * s->w));
        const int y = (s->h - piece->h) / 2 - static_cast<int>(std::lround(oy * s->h));
        if (layer.contains("outline")) {
            // A dark rim all round, so an icon without a badge reads on any ground.
            SDL_Surface* rim = Silhouette(piece, ColorOf(layer["outline"], {}), 1);
            const int t = std::max(1, std::min(s->w, s->h) / 40);
            for (int dy = -t; dy <= t; dy += t)
                for (int dx = -t; dx <= t; dx += t)
                    if (dx || dy) Over(s, rim, x + dx, y + dy);
            SDL_FreeSurface(rim);
        }
        if (layer.value("shadow", badge)) {
            SDL_Surface* shadow = Silhouette(piece, {0, 0, 0, 1}, 0.45f);
            const int d = std::max(1, std::min(s->w, s->h) / 40);
            Over(s, shadow, x + d, y + d);
            SDL_FreeSurface(shadow);
        }
        Over(s, piece, x, y);
        SDL_FreeSurface(piece);
    }
};

// ---- Names ----------------------------------------------------------------------------------

std::set<std::string> WantedNames(const fs::path& assets, engine::render::SpriteCatalogue& catalogue,
                                  const Json& table) {
    std::set<std::string> names;
    for (const auto& use : qm::content_check::LayoutSprites(assets))
        if (!use.name.empty()) names.insert(use.name);
    qm::json::Sheets sheets;
    std::string missing;
    if (!qm::content_check::ReadSheetFolder(assets / "sheets", sheets, missing))
        throw std::runtime_error("missing sheet file " + missing);
    // Every icon the sheets name: asked as missing, so both names of a fallback pair come.
    qm::content_check::Assets recorder{[&](std::string_view n) {
                                           names.insert(std::string(n));
                                           return false;
                                       },
                                       [](std::string_view) { return true; },
                                       {}};
    qm::content_check::Check(sheets, recorder);
    for (const std::string& n : catalogue.ListedNames()) names.insert(n);
    for (const Json& n : table.value("names", Json::array())) names.insert(n.get<std::string>());
    std::set<std::string> valid;
    for (const std::string& n : names)
        if (engine::assets::IsValidName(n)) valid.insert(n);
    return valid;
}

// Every picture scaled into a cell of a grid on a mid-grey ground, in name order.
void WriteSheet(const std::vector<std::pair<std::string, SDL_Surface*>>& made, const fs::path& file) {
    const int cell = 100, columns = std::clamp(static_cast<int>(made.size()), 1, 20);
    const int rows = static_cast<int>((made.size() + columns - 1) / columns);
    SDL_Surface* sheet = NewSurface(cell * columns, cell * std::max(rows, 1));
    SDL_FillRect(sheet, nullptr, 0xFF5A5A5A);
    for (size_t i = 0; i < made.size(); ++i) {
        SDL_Surface* s = made[i].second;
        const float k = std::min(1.0f, 92.0f / static_cast<float>(std::max(s->w, s->h)));
        const int w = std::max(1, static_cast<int>(s->w * k)), h = std::max(1, static_cast<int>(s->h * k));
        SDL_Rect r{static_cast<int>(i % columns) * cell + (cell - w) / 2,
                   static_cast<int>(i / columns) * cell + (cell - h) / 2, w, h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(s, nullptr, sheet, &r);
    }
    IMG_SavePNG(sheet, file.string().c_str());
    SDL_FreeSurface(sheet);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: make_sprites [--assets DIR] [--table FILE] [--icons DIR] [--check] [--only GLOB] "
                 "[--sheet FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = QM_ASSETS_DIR;
    fs::path tools = fs::path(QM_ASSETS_DIR) / ".." / "tools" / "sprites";
    fs::path table = tools / "sprites.json", icons = tools / "node_modules" / "@iconify-json";
    bool check = false;
    std::string only;
    fs::path sheet;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (i + 1 >= argc)
            return Usage();
        else if (arg == "--assets")
            assets = argv[++i];
        else if (arg == "--table")
            table = argv[++i];
        else if (arg == "--icons")
            icons = argv[++i];
        else if (arg == "--only")
            only = argv[++i];
        else if (arg == "--sheet")
            sheet = argv[++i];
        else
            return Usage();
    }
    engine::SetLogEcho(false);
    try {
        std::ifstream in(table, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + table.string());
        const Json rules = Json::parse(in, nullptr, true, /*ignore_comments=*/true);
        const auto sets = LoadIconSets(icons);
        engine::render::FontLibrary fonts(assets / "fonts" / "fonts.json", "");
        engine::render::SpriteCatalogue catalogue(assets / "sprites");
        const std::set<std::string> names = WantedNames(assets, catalogue, rules);
        Maker maker{catalogue, sets};

        std::vector<std::string> faults;
        std::vector<std::pair<std::string, SDL_Surface*>> made;
        for (const std::string& name : names) {
            if (!only.empty() && !Matches(only, name)) continue;
            const Json* rule = nullptr;
            for (const Json& r : rules["rules"])
                if (RuleMatches(r, name)) {
                    rule = &r;
                    break;
                }
            if (!rule) {
                faults.push_back(name + ": no rule");
                continue;
            }
            try {
                made.emplace_back(name, maker.Make(name, *rule));
            } catch (const std::exception& e) {
                faults.push_back(name + ": " + e.what());
            }
        }
        for (const std::string& f : faults) std::printf("%s\n", f.c_str());
        if (!faults.empty()) {
            std::printf("make_sprites: %zu fault(s), nothing written\n", faults.size());
            return 1;
        }
        if (!sheet.empty()) WriteSheet(made, sheet);
        uintmax_t bytes = 0;
        std::set<std::string> written;
        for (auto& [name, surface] : made) {
            const fs::path file = assets / "sprites" / (name + ".png");
            written.insert(fs::path(file).lexically_normal().string());
            if (!check) {
                fs::create_directories(file.parent_path());
                if (IMG_SavePNG(surface, file.string().c_str()) != 0)
                    throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
                bytes += fs::file_size(file);
            }
            SDL_FreeSurface(surface);
        }
        std::vector<fs::path> stale;
        if (!check && only.empty())
            for (const auto& entry : fs::recursive_directory_iterator(assets / "sprites"))
                if (entry.path().extension() == ".png" &&
                    !written.count(entry.path().lexically_normal().string()))
                    stale.push_back(entry.path());
        for (const fs::path& file : stale) fs::remove(file);
        const size_t removed = stale.size();
        std::printf("make_sprites: %zu picture(s)%s, %ju bytes; %zu stale file(s) removed\n", made.size(),
                    check ? " checked" : " written", bytes, removed);
        return 0;
    } catch (const std::exception& e) {
        std::printf("make_sprites: %s\n", e.what());
        return 1;
    }
}
