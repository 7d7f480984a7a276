/*
 * Turns sprite names into shared Sprite objects, using a PNG or a placeholder drawn here. The
 * constructor reads the JSON files in sorted order and stores the styles, entries and families
 * that pass ReadSpec. Get and Find both go through Make, which tries the cache, resolves the file
 * path, layers the entry over its style and then loads or draws the picture. The Sprites functions
 * reach the running catalogue through gCurrent, which the constructor sets and the destructor
 * clears.
 */
#include "engine/render/SpriteCatalogue.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>

#include "engine/Log.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PropReader.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Colors.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace engine::render {
namespace {

SpriteCatalogue* gCurrent = nullptr;

using Shape = PlaceholderLook::Shape;

// All that an entry can set, with the defaults for what neither it nor its style gives. labelSet
// tells a label given as empty, meaning no text, from an absent one, which SpecOf fills from the
// name.
struct Spec {
    PlaceholderLook look;
    bool labelSet = false;
    float border[4] = {0, 0, 0, 0};
    Vec2 pivot{0.5f, 0.5f};
    float ppu = 100;
};

// Coverage of one sample point (pixel-space, y down) by the shape of size w×h.
bool Inside(Shape s, float x, float y, float w, float h) {
    switch (s) {
        // A frame counts as solid here; DrawPlaceholder leaves out the pixels away from its edge.
        case Shape::Rect:
        case Shape::Frame:
            return true;
        case Shape::RoundRect: {
            // The point is compared with the nearest point of the rectangle inset by the corner
            // radius. At 100 by 50 the radius is 10; (2, 2) clamps to (10, 10), and the squared
            // distance 128 is over 100, so it is outside.
            float r = std::min(w, h) * 0.2f;
            float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        }
        case Shape::Circle: {
            // Each axis is scaled by its own half size, so a sprite that is not square gets an
            // ellipse.
            float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
            return dx * dx + dy * dy <= 1;
        }
        case Shape::Diamond:
            return std::fabs(x - w / 2) / (w / 2) + std::fabs(y - h / 2) / (h / 2) <= 1;
        case Shape::Triangle: {
            float t = y / h;  // 0 at the apex (top), 1 at the base
            return std::fabs(x - w / 2) <= t * w / 2;
        }
        case Shape::None:
            return false;
    }
    return false;
}

// Whether the point lies on the outline band of the shape (thickness in pixels).
bool OnEdge(Shape s, float x, float y, float w, float h, float t) {
    if (!Inside(s, x, y, w, h)) return false;
    // A point is on the edge when a step of t along either axis leaves the shape. The comparisons
    // with the sides are needed for Rect and Frame, since Inside accepts every point for them,
    // even beyond the surface.
    return !Inside(s, x - t, y, w, h) || !Inside(s, x + t, y, w, h) || !Inside(s, x, y - t, w, h) ||
           !Inside(s, x, y + t, w, h) || x < t || y < t || x > w - t || y > h - t;
}

// The label as one block that fits inside w×h: the font shrinks until the wrapped lines fit,
// so a long name never spills over its button or icon.
TextBlock FitLabel(const std::string& label, TextSettings ts, int w, int h) {
    // Counts code points, not bytes, so accented letters do not shrink the first guess. The
    // minimum of 1 keeps the division below defined for an empty label.
    size_t len = std::max<size_t>(1, utf8::Decode(label).size());
    // First guess from the height and the label length: "OK" on 240 by 96 gives min(28.8, 180), so
    // 28.8.
    ts.fontSize = std::clamp(std::min(h * 0.3f, w * 1.5f / static_cast<float>(len)), 6.0f, 40.0f);
    ts.wrapWidth = w * 0.9f;
    for (;;) {
        TextBlock b = TextLayout::Render(label, ts);
        SDL_Surface* t = b.bitmap ? b.bitmap->surface() : nullptr;
        // Size 6 is the floor: a label still too large there is returned as it is, which also
        // guarantees that the loop ends.
        if (!t || ts.fontSize <= 6.0f || (t->w <= w * 0.92f && t->h <= h * 0.9f)) return b;
        ts.fontSize = std::max(6.0f, ts.fontSize * 0.85f);
    }
}

}  // namespace

SDL_Surface* DrawPlaceholder(const PlaceholderLook& look) {
    int w = std::max(1, static_cast<int>(std::lround(look.size.x)));
    int h = std::max(1, static_cast<int>(std::lround(look.size.y)));
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    SDL_FillRect(surf, nullptr, 0);
    Rgba8 fill = ToRgba8(look.color);
    // The edge is the fill at 55% brightness, with alpha of at least 0.85 so that it still shows
    // around a translucent fill.
    Color dark{look.color.r * 0.55f, look.color.g * 0.55f, look.color.b * 0.55f,
               std::max(look.color.a, 0.85f)};
    Rgba8 edge = ToRgba8(dark);
    // 4% of the shorter side, or 8% for a frame further down: 240 by 96 gives 3.84 or 7.68 pixels.
    float edgeW = std::clamp(std::min(w, h) * 0.04f, 1.0f, 4.0f);
    // Small sprites are stretched over large areas, where an outline would become a band.
    const bool outline = look.shape == Shape::Frame || (look.outline && std::min(w, h) >= 24);
    if (look.shape == Shape::Frame) edgeW = std::clamp(std::min(w, h) * 0.08f, 2.0f, 8.0f);
    auto* px = static_cast<uint32_t*>(surf->pixels);
    // The surface pitch is in bytes and may include row padding, so rows are stepped by pitch in
    // 4-byte pixels and not by w.
    const int pitch = surf->pitch / 4;
    // Four samples per pixel, at its quarter points, give a coverage of 0 to 4 that smooths
    // slanted and curved outlines.
    static const float kSub[2] = {0.25f, 0.75f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int in = 0, onEdge = 0;
            for (float sy : kSub)
                for (float sx : kSub) {
                    float fx = static_cast<float>(x) + sx, fy = static_cast<float>(y) + sy;
                    if (!Inside(look.shape, fx, fy, static_cast<float>(w), static_cast<float>(h))) continue;
                    ++in;
                    if (OnEdge(look.shape, fx, fy, static_cast<float>(w), static_cast<float>(h), edgeW))
                        ++onEdge;
                }
            if (!in) continue;
            // The edge colour wins when at least half of the covered samples lie on the edge: with
            // 3 covered, 2 are enough and 1 is not.
            bool useEdge = outline && onEdge * 2 >= in;
            if (look.shape == Shape::Frame && !useEdge) continue;
            Rgba8 c = useEdge ? edge : fill;
            // Coverage scales only the alpha and the colour stays unmultiplied: alpha 255 with 2
            // of 4 samples gives 127.
            uint32_t a = static_cast<uint32_t>(c.a) * static_cast<uint32_t>(in) / 4;
            px[y * pitch + x] = (a << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        }
    if (!look.label.empty() && look.shape != Shape::None && FontLibrary::Current()) {
        // Perceived brightness picks dark text on light fills and white on others. The default
        // grey (0.55, 0.55, 0.6) gives about 0.56, under 0.6, so its label is white.
        float lum = 0.299f * look.color.r + 0.587f * look.color.g + 0.114f * look.color.b;
        TextSettings ts;
        ts.color =
            (lum > 0.6f || look.shape == Shape::Frame) ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
        if (look.shape == Shape::Frame) ts.color = dark;
        ts.richText = false;
        ts.bold = true;
        ts.alignment = TextAnchor::MiddleCenter;
        TextBlock b = FitLabel(look.label, ts, w, h);
        if (b.bitmap && b.bitmap->surface()) {
            SDL_Surface* t = b.bitmap->surface();
            // Blending keeps the shape visible through the transparent parts of the text block.
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_Rect dst{(w - t->w) / 2, (h - t->h) / 2, t->w, t->h};
            SDL_BlitSurface(t, nullptr, surf, &dst);
        }
    }
    return surf;
}

namespace {

// Called twice on the same Spec by SpecOf, first for the style and then for the entry, so the
// entry's values go over the style's. Families use this reader too, hence the prefix and names
// keys.
bool ReadSpec(const nlohmann::json& entry, Spec& spec, std::string& error) {
    assets::PropReader p(entry);
    std::string style;
    p.String("style", style);  // applied by the caller
    p.Enum("shape", spec.look.shape,
           {{"rect", Shape::Rect},
            {"roundrect", Shape::RoundRect},
            {"circle", Shape::Circle},
            {"diamond", Shape::Diamond},
            {"triangle", Shape::Triangle},
            {"frame", Shape::Frame},
            {"none", Shape::None}});
    p.Color("color", spec.look.color);
    if (p.String("label", spec.look.label)) spec.labelSet = true;
    p.Vec2("size", spec.look.size);
    p.Vec4("border", spec.border);
    p.Vec2("pivot", spec.pivot);
    p.Float("pixelsPerUnit", spec.ppu);
    p.Bool("outline", spec.look.outline);
    p.Raw("prefix");
    p.Raw("names");
    // SpriteRenderer divides by both the size and pixelsPerUnit, so zero must be refused here.
    if (!p.failed() && (spec.look.size.x <= 0 || spec.look.size.y <= 0)) p.Fail("size", "must be positive");
    if (!p.failed() && spec.ppu <= 0) p.Fail("pixelsPerUnit", "must be positive");
    return p.Finish(error);
}

// The entry's spec over its style's, with the label defaulting to the name's last segment.
Spec SpecOf(const nlohmann::json* entry, const std::map<std::string, nlohmann::json, std::less<>>& styles,
            std::string_view name) {
    Spec spec;
    if (entry) {
        std::string error;
        // ReadFile stores an entry only when its style is known, so at() finds it. Only one level
        // is followed: a style named inside a style has no effect on the result.
        if (entry->contains("style")) ReadSpec(styles.at((*entry)["style"].get<std::string>()), spec, error);
        ReadSpec(*entry, spec, error);
    }
    if (!spec.labelSet) {
        // "ui/btn_ok" gives the label "btn_ok"; a name without a slash is used whole.
        size_t slash = name.rfind('/');
        spec.look.label = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    }
    return spec;
}

}  // namespace

SpriteCatalogue::SpriteCatalogue(std::filesystem::path folder) : folder_(std::move(folder)) {
    assert(!gCurrent && "one sprite catalogue at a time");
    gCurrent = this;
    // A failed start is only logged, because placeholders can still be drawn without PNG support.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        LogError(std::string("Cannot start SDL_image: ") + IMG_GetError());
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error code forms are used so that a missing or unreadable folder ends the loop with no
    // files instead of throwing.
    for (auto it = std::filesystem::directory_iterator(folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Order matters: a later file replaces styles and sprites of the same name, while the earliest
    // matching family wins.
    std::sort(files.begin(), files.end());
    for (auto& f : files) ReadFile(f);
}

SpriteCatalogue::~SpriteCatalogue() {
    // Sprites already handed out live on through their shared pointers.
    gCurrent = nullptr;
}

SpriteCatalogue* SpriteCatalogue::Current() {
    return gCurrent;
}

void SpriteCatalogue::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    nlohmann::json j;
    try {
        // An empty file or one that could not be opened also fails to parse, and only that file is
        // skipped.
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        LogError("Sprite catalogue " + file.string() + " is not valid JSON: " + e.what());
        return;
    }
    if (!j.is_object()) {
        LogError("Sprite catalogue " + file.string() + ": expected an object");
        return;
    }
    auto check = [&](const std::string& where, const nlohmann::json& entry) {
        // This Spec is read only for its errors. The raw JSON is what gets stored, and SpecOf
        // reads it again when a name is asked for.
        Spec spec;
        std::string error;
        if (!entry.is_object()) {
            LogError("Sprite catalogue " + file.string() + ": " + where + ": expected an object");
            return false;
        }
        if (!ReadSpec(entry, spec, error)) {
            LogError("Sprite catalogue " + file.string() + ": " + where + error);
            return false;
        }
        if (entry.contains("style") && !styles_.count(entry["style"].get<std::string>())) {
            LogError("Sprite catalogue " + file.string() + ": " + where + "/style: unknown style " +
                     entry["style"].dump());
            return false;
        }
        return true;
    };
    // Styles come first so that the sprites and families of the same file can use them. A style
    // from another file is known only if that file sorts earlier.
    if (j.contains("styles") && j["styles"].is_object())
        for (auto it = j["styles"].begin(); it != j["styles"].end(); ++it)
            if (check("/styles/" + it.key(), it.value())) styles_[it.key()] = it.value();
    if (j.contains("sprites") && j["sprites"].is_object())
        for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
            if (!assets::IsValidName(it.key())) {
                LogError("Sprite catalogue " + file.string() + ": /sprites/" + assets::Printable(it.key()) +
                         ": not a valid asset name");
                continue;
            }
            if (check("/sprites/" + it.key(), it.value())) entries_[it.key()] = it.value();
        }
    if (j.contains("families") && j["families"].is_array())
        for (size_t i = 0; i < j["families"].size(); ++i) {
            const auto& fam = j["families"][i];
            std::string where = "/families/" + std::to_string(i);
            if (!fam.is_object() || !fam.contains("prefix") || !fam["prefix"].is_string()) {
                LogError("Sprite catalogue " + file.string() + ": " + where + ": expected {\"prefix\": ...}");
                continue;
            }
            if (!check(where, fam)) continue;
            Family f;
            f.prefix = fam["prefix"].get<std::string>();
            if (fam.contains("names") && fam["names"].is_array())
                for (const auto& n : fam["names"])
                    if (n.is_string()) f.names.insert(n.get<std::string>());
            f.entry = fam;
            families_.push_back(std::move(f));
        }
}

// An exact entry wins over any family. The pointer refers to data inside the catalogue, which
// changes only during construction.
const nlohmann::json* SpriteCatalogue::EntryFor(std::string_view name) const {
    if (auto it = entries_.find(name); it != entries_.end()) return &it->second;
    for (const Family& f : families_) {
        // Something must follow the prefix: "new/icon/unit/" itself does not match a family with
        // that prefix. A name absent from one family's list still goes on to the next family.
        if (name.size() <= f.prefix.size() || name.substr(0, f.prefix.size()) != f.prefix) continue;
        if (f.names.empty() || f.names.count(name.substr(f.prefix.size()))) return &f.entry;
    }
    return nullptr;
}

// Ignores whether a picture exists, so it also answers for names drawn from a PNG. look is left
// untouched on false.
bool SpriteCatalogue::LookOf(std::string_view name, PlaceholderLook& look) const {
    const nlohmann::json* entry = EntryFor(name);
    if (!entry) return false;
    look = SpecOf(entry, styles_, name).look;
    return true;
}

std::vector<std::string> SpriteCatalogue::Placeholders() const {
    return {placeholders_.begin(), placeholders_.end()};
}

std::shared_ptr<const Sprite> SpriteCatalogue::Make(std::string_view name, bool logMissing) {
    // Only successes are cached, so a name that gave null is looked up again on each call.
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    auto file = assets::Resolve("sprites", name, ".png", "sprite");
    if (!file) return nullptr;
    const nlohmann::json* entry = EntryFor(name);
    // Without an entry this holds just the defaults, so a lone PNG gets no borders, a centred
    // pivot and 100 pixels per unit.
    Spec spec = SpecOf(entry, styles_, name);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(*file, ec)) {
        SDL_Surface* s = IMG_Load(file->string().c_str());
        if (s) {
            // The bitmap takes the surface and may replace it by a converted copy.
            sprite->bitmap = std::make_shared<Bitmap>(s);
            // The picture's real size is used; the entry's size applies only to placeholders.
            sprite->size = {static_cast<float>(sprite->bitmap->width()),
                            static_cast<float>(sprite->bitmap->height())};
        } else {
            LogError("Cannot read the sprite image " + file->string() + ": " + IMG_GetError());
            // With an entry, an unreadable picture falls through to the placeholder below.
            if (!entry) return nullptr;
        }
    } else if (!entry) {
        // logMissing is tested before the insert, so a silent Find does not use up the one error
        // line that a later Get should write.
        if (logMissing && missingLogged_.insert(std::string(name)).second)
            LogError("Missing sprite '" + std::string(name) +
                     "': no image in assets/sprites and no catalogue entry");
        return nullptr;
    }
    if (!sprite->bitmap) {
        sprite->placeholder = true;
        placeholders_.insert(std::string(name));
        LogInfo("Sprite '" + std::string(name) + "' has no picture: drawn as its placeholder");
        sprite->size = spec.look.size;
        // An invisible look leaves the bitmap null. The sprite still exists and has a size, but
        // DrawWorld skips it.
        if (spec.look.shape != Shape::None && spec.look.color.a > 0)
            sprite->bitmap = std::make_shared<Bitmap>(DrawPlaceholder(spec.look));
    }
    for (int i = 0; i < 4; ++i) sprite->border[i] = spec.border[i];
    sprite->pivot = spec.pivot;
    sprite->pixelsPerUnit = spec.ppu;
    made_[std::string(name)] = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> SpriteCatalogue::Get(std::string_view name) {
    return Make(name, true);
}
std::shared_ptr<const Sprite> SpriteCatalogue::Find(std::string_view name) {
    return Make(name, false);
}
// Makes and caches the sprite, so the first call costs as much as a Get and can add a name to the
// placeholders.
bool SpriteCatalogue::Exists(std::string_view name) {
    return Find(name) != nullptr;
}

// Families without names add nothing, as their members cannot be listed. A name given both as an
// entry and in a family appears twice.
std::vector<std::string> SpriteCatalogue::ListedNames() const {
    std::vector<std::string> out;
    for (auto& [name, e] : entries_) out.push_back(name);
    for (const Family& f : families_)
        for (const auto& n : f.names) out.push_back(f.prefix + n);
    return out;
}

namespace Sprites {
std::shared_ptr<const Sprite> Get(std::string_view name) {
    auto* c = SpriteCatalogue::Current();
    if (!c) return nullptr;
    return c->Get(name);
}
std::shared_ptr<const Sprite> Find(std::string_view name) {
    auto* c = SpriteCatalogue::Current();
    return c ? c->Find(name) : nullptr;
}
bool Exists(std::string_view name) {
    auto* c = SpriteCatalogue::Current();
    return c && c->Exists(name);
}
}  // namespace Sprites

}  // namespace engine::render
