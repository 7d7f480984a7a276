#pragma once

#include <optional>
#include <string>

// Device facts fixed by hand instead of read from the machine: the player's command line
// sets a few (--language, --app-version, --offline, --screen), tests may set any.
namespace engine {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// A rectangle of the screen in pixels, from its bottom-left corner.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct DeviceOverrides {
    std::optional<std::string> language;  // a locale code: "fr", "ko_KR", "zh-TW"
    std::optional<std::string> appVersion;
    std::optional<std::string> applicationId;
    std::optional<bool> online;  // false: no network; true: reachable over the local network
    std::optional<ScreenSize> screen;
    std::optional<ScreenRect> safeArea;  // absent: the whole screen
    std::optional<std::string> deviceId;
    std::optional<std::string> model;
    std::optional<std::string> operatingSystem;
    std::optional<int> systemMemoryMb;
    std::optional<std::string> graphicsApi;
    std::optional<int> graphicsMemoryMb;
};

}  // namespace engine
