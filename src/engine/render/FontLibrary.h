#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

typedef struct _TTF_Font TTF_Font;

// The fonts of a run: the faces (font files) and the named fonts built from them, read from
// the font table (assets/fonts/fonts.json):
//
//   {"faces": {"DejaVuSans": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//                             "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, ...},
//    "fonts": {"_font/Maplestory": ["DejaVuSans", "TlwgLoma", "WenQuanYiZenHei"], ...},
//    "default": "_font/Maplestory"}
//
// With a font folder set, each face file is looked for there by its file name first. Face
// files open lazily, one SDL_ttf font per face, pixel size and style; a missing file is
// logged once and its face is skipped.
namespace engine::render {

class FontLibrary {
  public:
    FontLibrary(const std::filesystem::path& table, std::string fontFolder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary* Current();

    // The named font; an unknown name is logged and answers the default font.
    std::shared_ptr<const Font> Get(std::string_view name);
    // The named font, or null (silent).
    std::shared_ptr<const Font> Find(std::string_view name) const;
    const std::shared_ptr<const Font>& Default() const { return default_; }

    // The face of the font's chain that draws `cp`: a combining mark stays with the face of the
    // character before it (`previousFace`) when that face has it. -1 when no face has it.
    int FaceFor(const Font& font, char32_t cp, int previousFace);
    bool HasGlyph(int face, char32_t cp);
    // An open font of a face at a pixel size (null when the face's file cannot be opened).
    TTF_Font* Open(int face, int pixelSize, bool bold, bool italic);
    // Horizontal advance of one glyph in pixels.
    int Advance(int face, int pixelSize, bool bold, bool italic, char32_t cp);
    const std::string& FaceName(int face) const { return faces_[static_cast<size_t>(face)].id; }
    size_t faceCount() const { return faces_.size(); }

  private:
    struct Face {
        std::string id;
        std::string file, boldFile;
        bool broken = false;
        TTF_Font* probe = nullptr;
        std::unordered_map<char32_t, bool> has;
    };
    std::string Locate(const std::string& file) const;
    bool LoadTable(const std::filesystem::path& table);

    std::string folder_;
    std::vector<Face> faces_;
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts_;
    std::shared_ptr<const Font> default_;
    std::map<std::tuple<int, int, bool, bool>, TTF_Font*> open_;
    std::map<std::tuple<TTF_Font*, char32_t>, int> advances_;
};

// True for combining marks that sit on the character before them (accents, Thai vowel and
// tone marks).
bool IsCombiningMark(char32_t cp);

}  // namespace engine::render
