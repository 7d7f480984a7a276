#include <gtest/gtest.h>

#include "core/configs.h"
#include "core/tool.h"
#include "economy/ads.h"

using namespace qm;

namespace {

TEST(Ads, PreWritesItsLineAndClearsThePlayingFlag) {
    ads::isPlaying_ad = true;
    ads::Pre();
    EXPECT_FALSE(ads::isPlaying_ad);
    ASSERT_FALSE(tool::messages().empty());
    EXPECT_EQ(tool::messages().back(), "ADS PRE");
}

}  // namespace
