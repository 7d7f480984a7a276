// Sprite names: files, placeholders, missing and refused names.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/Image.h"

namespace {

using uitest::UiWorld;
namespace Sprites = engine::render::Sprites;

// A picture file wins over the catalogue's placeholder, and the catalogue's border still
// applies to it; a name only the catalogue covers gets a placeholder, which is reported.
TEST(SpriteCatalogue, PicturesComeFromFilesAndPlaceholdersAreReported) {
    UiWorld w;
    auto picture = Sprites::Get("ui/button");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->placeholder);
    ASSERT_NE(picture->bitmap, nullptr);
    EXPECT_EQ(picture->size, engine::Vec2(240, 96));
    EXPECT_EQ(picture->border[0], 24);
    // A family covers ids it has never seen; the same name answers the same sprite.
    auto unit = Sprites::Get("new/icon/unit/9999");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->placeholder);
    EXPECT_EQ(unit->size, engine::Vec2(128, 128));
    // Compares pointers, so the second request must return the very same sprite and not an equal
    // copy.
    EXPECT_EQ(unit, Sprites::Get("new/icon/unit/9999"));
    // Exact equality also shows that asking twice lists the name once, and that ui/button, which
    // has a picture, is not listed.
    EXPECT_EQ(engine::render::SpriteCatalogue::Current()->Placeholders(),
              std::vector<std::string>{"new/icon/unit/9999"});
    EXPECT_TRUE(w.errors().empty());
}

// A placeholder's label shrinks until it fits inside its shape, however long it is.
TEST(SpriteCatalogue, APlaceholderLabelStaysInsideItsShape) {
    UiWorld w;
    engine::render::PlaceholderLook look;
    look.shape = engine::render::PlaceholderLook::Shape::Rect;
    look.color = {1, 1, 1, 1};
    look.outline = false;
    look.size = {96, 48};
    // A short label, one with spaces and a long one without any, so the fit cannot depend on
    // breaking at spaces.
    for (const char* label : {"stone_death", "icon speed x 1", "a_very_long_resource_key_without_spaces"}) {
        look.label = label;
        // The caller owns the surface, so each pass frees it once its pixels are counted.
        SDL_Surface* s = engine::render::DrawPlaceholder(look);
        ASSERT_NE(s, nullptr);
        int inked = 0, outside = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // The pitch is the row length in bytes and may include padding, so it is divided
                // by the 4 bytes of a pixel to step through 32-bit values, instead of using the
                // width.
                uint32_t p = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
                // The ground is white, so one channel is enough to tell it from ink; pixels at 128
                // or below count as label.
                if ((p & 0xFF) > 128) continue;  // white ground
                ++inked;
                // Ink in the outer two pixels on any side counts as touching the edge. On a
                // surface 96 wide those are columns 0, 1, 94 and 95.
                if (x < 2 || x >= s->w - 2 || y < 2 || y >= s->h - 2) ++outside;
            }
        SDL_FreeSurface(s);
        // Without this lower bound a label that was not drawn at all would pass the edge check
        // with zero pixels outside.
        EXPECT_GT(inked, 20) << label << " is drawn";
        EXPECT_EQ(outside, 0) << label << " touches the edge";
    }
}

TEST(SpriteCatalogue, AMissingNameIsLoggedOnceAndDrawsNothing) {
    UiWorld w;
    // Exists must come before the first Get: Get logs the missing name, and the silence could no
    // longer be shown afterwards.
    EXPECT_FALSE(Sprites::Exists("ui/no_such_sprite"));
    EXPECT_TRUE(w.errors().empty()) << "an existence test is silent";
    EXPECT_EQ(Sprites::Get("ui/no_such_sprite"), nullptr);
    EXPECT_EQ(Sprites::Get("ui/no_such_sprite"), nullptr);
    // Two failed lookups give one error. The assertion is fatal because the next line indexes the
    // first entry.
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("Missing sprite 'ui/no_such_sprite'"), std::string::npos) << w.errors()[0];
}

TEST(SpriteCatalogue, RefusesNamesThatCouldLeaveTheAssetsFolder) {
    // The names break different rules: parent folders, a leading or trailing slash, a doubled
    // slash, a file extension, a backslash, a control character and a letter outside ASCII.
    const char* refused[] = {"../secrets",
                             "ui/../../etc/passwd",
                             "/etc/passwd",
                             "ui//btn",
                             "ui/btn.png",
                             "ui\\btn",
                             "",
                             "ui/btn/",
                             "ui/b\ntn",
                             "ui/ä"};
    for (const char* name : refused) {
        // A new world for each name starts with no errors, so the count of one below belongs to
        // this name alone.
        UiWorld w;
        EXPECT_FALSE(engine::assets::IsValidName(name)) << name;
        EXPECT_EQ(Sprites::Get(name), nullptr) << name;
        ASSERT_EQ(w.errors().size(), 1u) << name;
        EXPECT_NE(w.errors()[0].find("Refused sprite name"), std::string::npos) << w.errors()[0];
        // A raw newline from "ui/b\ntn" would split the message over two log lines.
        EXPECT_EQ(w.errors()[0].find('\n'), std::string::npos) << "control characters are escaped";
    }
    // Underscores, hyphens, digits and capitals are accepted, also at the start of a folder or
    // file name.
    for (const char* name : {"new/icon/unit/3_big", "_ui/btn_switch_on", "a-b/C9"})
        EXPECT_TRUE(engine::assets::IsValidName(name)) << name;
}

TEST(SpriteCatalogue, AMissingSpriteInALayoutIsLoggedAndTheImageStaysPlain) {
    UiWorld w;
    // The catalogue has a placeholder for new/icon/unit/9999 but none for this quest name, so
    // loading the layout has to report it.
    engine::GameObject& canvas =
        w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "icon", "components": [{"type": "Image", "sprite": "new/icon/quest/999"}]}]})");
    EXPECT_TRUE(w.HasError("Missing sprite 'new/icon/quest/999'"));
    // The component is still created and only its sprite is null; a bad name does not drop the
    // object from the layout.
    EXPECT_EQ(engine::Find(canvas, "icon")->GetComponent<engine::ui::Image>()->sprite(), nullptr);
}

}  // namespace
