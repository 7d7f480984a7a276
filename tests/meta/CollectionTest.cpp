#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "meta/Collection.h"
#include "playerdata/prefs.h"
#include "support/TestGame.h"

using namespace qm;

namespace {

TEST(Collection, PreFindsThePanelAndItsList) {
    qmtest::TestGame game;
    Collection::Pre();
    ASSERT_TRUE(Collection::tr);
    EXPECT_EQ(Collection::tr.Get(), engine::FindPath("canvas/ui_new/window/collection"));
    ASSERT_TRUE(Collection::trContent);
    EXPECT_EQ(Collection::trContent.Get(),
              engine::Find(*Collection::tr, "layout/scrollview/viewport/content"));
    EXPECT_EQ(Collection::focusedTapName, "soldier");
    EXPECT_TRUE(Collection::poolItems.empty());

    EXPECT_FALSE(Collection::isNew());
    prefs::Save_string(std::string(Collection::KEY_COLLECTION_NEW), "string|true");
    EXPECT_TRUE(Collection::isNew());
}

}  // namespace
