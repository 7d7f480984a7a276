/*
 * Checks that command-line flags become device overrides, that flags not given leave their
 * override unset, and that malformed values make ParseOptions return false with an error text.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, DeviceOverrideFlags) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions(
        {"--headless", "--language", "ko_KR", "--app-version", "0.53", "--offline", "--screen", "1080x2340"},
        o, error))
        << error;
    EXPECT_EQ(o.device.language, "ko_KR");
    EXPECT_EQ(o.device.appVersion, "0.53");
    // An unset override would not equal false, so this also proves that --offline stored a value.
    EXPECT_EQ(o.device.online, false);
    ASSERT_TRUE(o.device.screen.has_value());
    EXPECT_EQ(*o.device.screen, (engine::ScreenSize{1080, 2340}));

    app::Options plain;
    ASSERT_TRUE(app::ParseOptions({"--headless"}, plain, error));
    EXPECT_FALSE(plain.device.language || plain.device.appVersion || plain.device.online ||
                 plain.device.screen)
        << "nothing is overridden unless asked";
}

TEST(Options, RefusesMalformedDeviceFlags) {
    // The rows cover a missing value, unknown language names, a screen lacking a side, a zero or
    // negative side, non-numeric text and a third dimension.
    const std::vector<std::vector<std::string>> bad = {
        {"--language"},        {"--language", "klingon"}, {"--language", "C"},
        {"--screen", "1080"},  {"--screen", "0x100"},     {"--screen", "-5x100"},
        {"--screen", "1080x"}, {"--screen", "axb"},       {"--screen", "1080x2340x3"},
        {"--app-version"},
    };
    for (const auto& args : bad) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
