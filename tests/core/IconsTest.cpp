#include <gtest/gtest.h>

#include "support/GameSheets.h"

#include "sheets/json.h"
#include "sheets/v_sprite.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

// The game's own sheets and sprite catalogue: every icon the cache and getIcon reach exists
// (a missing sprite would log an error and fail the test).
TEST(Icons, CacheAndLookupsFindEverySprite) {
    qmtest::TestGame game;
    ASSERT_TRUE(json::ParsingSheets(qmtest::GameSheets()));
    v_sprite::Pre();
    EXPECT_NE(v::getSprite_trans(), nullptr);
    EXPECT_NE(v_sprite::getIcon("resource", "gem_small"), nullptr);
    EXPECT_EQ(v_sprite::getIcon("resource", "gem"), nullptr) << "only the small ones are cached";
    EXPECT_NE(v::getIcon("gem", "", true), nullptr);
    EXPECT_EQ(v::getIcon("gem_small", "", true), v_sprite::getIcon("resource", "gem_small"));
    for (const char* type : {"box", "tomb", "uiBlank", "nothing_known"})
        EXPECT_NE(v::getIcon(type, "1", true), nullptr) << type;
}

}  // namespace
