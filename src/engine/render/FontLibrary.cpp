/*
 * Loads faces and font chains once, then answers which face draws a character, with which open
 * SDL_ttf font and how wide. A face id is an index into `faces_`, and chains, caches and callers
 * all use it, so the vector must not be reordered after loading. FaceFor walks a chain through
 * HasGlyph, which uses a separate probe font per face; Advance goes through Open. Both share the
 * face's `broken` flag, so a file that failed in one is not tried again by the other. Opened fonts
 * belong to the library and stay open until its destructor.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <cassert>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/render/TextLayout.h"

namespace engine::render {
namespace {
FontLibrary* gCurrent = nullptr;
constexpr int kProbeSize = 16;
}  // namespace

bool IsCombiningMark(char32_t c) {
    // Thai has several ranges because the code points between them, such as 0x0E32 and 0x0E33,
    // take their own space. The last two values are the Japanese voicing marks.
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A;
}

FontLibrary::FontLibrary(const std::filesystem::path& table, std::string fontFolder)
    : folder_(std::move(fontFolder)) {
    assert(!gCurrent && "one font library at a time");
    gCurrent = this;
    // A failed start is only logged and construction goes on, so a library object exists even when
    // no face can be opened.
    if (!TTF_WasInit() && TTF_Init() != 0) LogError(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    if (!LoadTable(table)) {
        // Without a table, the three Debian faces in their usual order still draw every script.
        auto face = [](const char* id, const char* file, const char* bold) {
            Face f;
            f.id = id;
            f.file = file;
            f.boldFile = bold;
            return f;
        };
        faces_.clear();
        faces_.push_back(face("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
        faces_.push_back(face("TlwgLoma", "/usr/share/fonts/truetype/tlwg/Loma.ttf",
                              "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"));
        faces_.push_back(face("WenQuanYiZenHei", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", ""));
        auto f = std::make_shared<Font>();
        f->name = "default";
        // These ids are the positions of the three faces pushed above; changing that order changes
        // which face is preferred.
        f->faces = {0, 1, 2};
        default_ = f;
        fonts_["default"] = f;
    }
}

FontLibrary::~FontLibrary() {
    TextLayout::ForgetBlocks();  // made with these faces
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    for (Face& f : faces_)
        if (f.probe) TTF_CloseFont(f.probe);
    gCurrent = nullptr;
}

FontLibrary* FontLibrary::Current() {
    return gCurrent;
}

bool FontLibrary::LoadTable(const std::filesystem::path& table) {
    std::ifstream in(table, std::ios::binary);
    if (!in) {
        LogError("Cannot read the font table " + table.string() + "; using the built-in faces");
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        LogError("Font table " + table.string() + " is not valid JSON (" + e.what() +
                 "); using the built-in faces");
        return false;
    }
    // Maps a table name to its index in `faces_`. Malformed entries are skipped before the push,
    // so they use up no index.
    std::map<std::string, int> faceIds;
    if (j.contains("faces") && j["faces"].is_object()) {
        for (auto it = j["faces"].begin(); it != j["faces"].end(); ++it) {
            const auto& v = it.value();
            if (!v.is_object() || !v.contains("file") || !v["file"].is_string()) {
                LogError("Font table " + table.string() + ": /faces/" + it.key() +
                         ": expected {\"file\": ...}");
                continue;
            }
            Face f;
            f.id = it.key();
            f.file = v["file"].get<std::string>();
            if (v.contains("bold") && v["bold"].is_string()) f.boldFile = v["bold"].get<std::string>();
            faceIds[f.id] = static_cast<int>(faces_.size());
            faces_.push_back(std::move(f));
        }
    }
    // Checked before any font is read, so a false result leaves no half-loaded chains for the
    // constructor's built-in faces to mix with.
    if (faces_.empty()) {
        LogError("Font table " + table.string() + " names no faces; using the built-in faces");
        return false;
    }
    if (j.contains("fonts") && j["fonts"].is_object()) {
        for (auto it = j["fonts"].begin(); it != j["fonts"].end(); ++it) {
            auto f = std::make_shared<Font>();
            f->name = it.key();
            if (it.value().is_array())
                for (const auto& face : it.value()) {
                    auto id = face.is_string() ? faceIds.find(face.get<std::string>()) : faceIds.end();
                    // An unknown face is dropped from the chain and the others keep their order;
                    // the font itself is dropped only when nothing is left.
                    if (id == faceIds.end()) {
                        LogError("Font table " + table.string() + ": /fonts/" + it.key() + ": unknown face " +
                                 face.dump());
                        continue;
                    }
                    f->faces.push_back(id->second);
                }
            if (f->faces.empty()) {
                LogError("Font table " + table.string() + ": /fonts/" + it.key() + " has no faces");
                continue;
            }
            fonts_[f->name] = f;
        }
    }
    std::string def = j.value("default", std::string());
    if (auto it = fonts_.find(def); it != fonts_.end()) {
        default_ = it->second;
    } else {
        // Without a usable default, a chain of every loaded face stands in, so `default_` is set
        // whenever loading succeeds. It is not added to `fonts_`, so Find does not list it.
        auto f = std::make_shared<Font>();
        f->name = "default";
        for (size_t i = 0; i < faces_.size(); ++i) f->faces.push_back(static_cast<int>(i));
        default_ = f;
        if (!def.empty())
            LogError("Font table " + table.string() + ": the default font '" + def + "' is not listed");
    }
    return true;
}

std::shared_ptr<const Font> FontLibrary::Find(std::string_view name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

std::shared_ptr<const Font> FontLibrary::Get(std::string_view name) {
    if (auto f = Find(name)) return f;
    LogError("Unknown font '" + std::string(name) + "'; the default font is used");
    return default_;
}

std::string FontLibrary::Locate(const std::string& file) const {
    // An empty name must stop here: joined to the folder it would give the folder itself, which
    // exists and would be returned as a font file.
    if (file.empty()) return file;
    if (!folder_.empty()) {
        // Only the file name is kept, so with folder "fonts" the path "/usr/share/x/Loma.ttf" is
        // tried as "fonts/Loma.ttf". When that is absent, the table's own path is returned
        // unchanged.
        std::filesystem::path p = std::filesystem::path(folder_) / std::filesystem::path(file).filename();
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return file;
}

// Answers are remembered per face and character, negative ones too. The probe's size does not
// matter, because whether a font has a glyph does not depend on it.
bool FontLibrary::HasGlyph(int faceId, char32_t cp) {
    if (faceId < 0 || static_cast<size_t>(faceId) >= faces_.size()) return false;
    Face& f = faces_[static_cast<size_t>(faceId)];
    if (f.broken) return false;
    if (auto it = f.has.find(cp); it != f.has.end()) return it->second;
    if (!f.probe) {
        f.probe = TTF_OpenFont(Locate(f.file).c_str(), kProbeSize);
        if (!f.probe) {
            // Ends further attempts on this face, which also keeps the error to one log line.
            f.broken = true;
            LogError("Cannot open the font file " + Locate(f.file) + " of face " + f.id + ": " +
                     TTF_GetError());
            return false;
        }
    }
    bool has = TTF_GlyphIsProvided32(f.probe, static_cast<Uint32>(cp)) != 0;
    f.has[cp] = has;
    return has;
}

int FontLibrary::FaceFor(const Font& font, char32_t cp, int previousFace) {
    // Keeping the mark on its base's face lets both come from one design, even if an earlier face
    // in the chain also has the mark. A negative `previousFace` means there is no base, and the
    // normal chain order applies.
    if (previousFace >= 0 && IsCombiningMark(cp) && HasGlyph(previousFace, cp)) return previousFace;
    for (int face : font.faces)
        if (HasGlyph(face, cp)) return face;
    return -1;
}

// The returned font is shared by all callers with the same key, so they must neither close it nor
// change its style.
TTF_Font* FontLibrary::Open(int faceId, int pixelSize, bool bold, bool italic) {
    if (faceId < 0 || static_cast<size_t>(faceId) >= faces_.size() || pixelSize <= 0) return nullptr;
    auto key = std::make_tuple(faceId, pixelSize, bold, italic);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    Face& f = faces_[static_cast<size_t>(faceId)];
    TTF_Font* font = nullptr;
    bool realBold = false;
    if (!f.broken) {
        if (bold && !f.boldFile.empty()) {
            font = TTF_OpenFont(Locate(f.boldFile).c_str(), pixelSize);
            realBold = font != nullptr;
        }
        // Serves regular text and also bold text whose bold file is absent or failed. Only a
        // failure here marks the face broken, so a bad bold file alone costs no glyphs.
        if (!font) font = TTF_OpenFont(Locate(f.file).c_str(), pixelSize);
        if (!font) {
            f.broken = true;
            LogError("Cannot open the font file " + Locate(f.file) + " of face " + f.id + ": " +
                     TTF_GetError());
        }
    }
    if (font) {
        int style = TTF_STYLE_NORMAL;
        // Synthetic bold is added only over the regular file; a real bold file would otherwise be
        // thickened twice.
        if (bold && !realBold) style |= TTF_STYLE_BOLD;
        if (italic) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, style);
    }
    // Null is stored as well, so a failed combination is answered from the map next time.
    open_[key] = font;
    return font;
}

int FontLibrary::Advance(int face, int pixelSize, bool bold, bool italic, char32_t cp) {
    TTF_Font* font = Open(face, pixelSize, bold, italic);
    if (!font) return 0;
    // The font pointer already stands for face, size and style. It is a valid key because no font
    // is closed before the destructor, so an address cannot be reused for another font.
    auto key = std::make_tuple(font, cp);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    // A glyph without metrics counts as zero width, and that answer is cached too.
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
        advance = 0;
    advances_[key] = advance;
    return advance;
}

}  // namespace engine::render
