// Sprite names: files, placeholders, missing and refused names.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/Image.h"

namespace {

using uitest::UiWorld;
namespace Sprites = engine::render::Sprites;

TEST(SpriteCatalogue, ListedNamesGetClearPlaceholders) {
    UiWorld w;
    auto exact = Sprites::Get("ui/btn_switch_on");
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(exact->placeholder);
    EXPECT_EQ(exact->size, engine::Vec2(160, 72));
    ASSERT_NE(exact->bitmap, nullptr);
    EXPECT_EQ(exact->bitmap->width(), 160);
    // A family covers ids it has never seen; the same name answers the same sprite.
    auto unit = Sprites::Get("new/icon/unit/103");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit, Sprites::Get("new/icon/unit/103"));
    EXPECT_TRUE(w.errors().empty());
}

TEST(SpriteCatalogue, AMissingNameIsLoggedOnceAndDrawsNothing) {
    UiWorld w;
    EXPECT_FALSE(Sprites::Exists("ui/no_such_sprite"));
    EXPECT_TRUE(w.errors().empty()) << "an existence test is silent";
    EXPECT_EQ(Sprites::Get("ui/no_such_sprite"), nullptr);
    EXPECT_EQ(Sprites::Get("ui/no_such_sprite"), nullptr);
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("Missing sprite 'ui/no_such_sprite'"), std::string::npos) << w.errors()[0];
}

TEST(SpriteCatalogue, RefusesNamesThatCouldLeaveTheAssetsFolder) {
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
        UiWorld w;
        EXPECT_FALSE(engine::assets::IsValidName(name)) << name;
        EXPECT_EQ(Sprites::Get(name), nullptr) << name;
        ASSERT_EQ(w.errors().size(), 1u) << name;
        EXPECT_NE(w.errors()[0].find("Refused sprite name"), std::string::npos) << w.errors()[0];
        EXPECT_EQ(w.errors()[0].find('\n'), std::string::npos) << "control characters are escaped";
    }
    for (const char* name : {"new/icon/unit/3_big", "_ui/btn_switch_on", "a-b/C9"})
        EXPECT_TRUE(engine::assets::IsValidName(name)) << name;
}

TEST(SpriteCatalogue, AMissingSpriteInALayoutIsLoggedAndTheImageStaysPlain) {
    UiWorld w;
    engine::GameObject& canvas =
        w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "icon", "components": [{"type": "Image", "sprite": "new/icon/quest/999"}]}]})");
    EXPECT_TRUE(w.HasError("Missing sprite 'new/icon/quest/999'"));
    EXPECT_EQ(engine::Find(canvas, "icon")->GetComponent<engine::ui::Image>()->sprite(), nullptr);
}

}  // namespace
