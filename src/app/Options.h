#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceOverrides.h"

// The executable's command line.
namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;           // empty: $XDG_DATA_HOME/quillmarch
    std::optional<uint64_t> seed;  // empty: a fresh seed each run
    std::string script;            // scenario file to play
    std::optional<int64_t> exitAfterFrames;
    bool help = false;
    // --language, --app-version, --offline, --screen
    engine::DeviceOverrides device;
};

// Parses argv; answers false with a message for an unknown or malformed flag.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string UsageText();
// $XDG_DATA_HOME/quillmarch, else ~/.local/share/quillmarch.
std::string DefaultDataDir();

}  // namespace app
