/*
 * Turns the command-line words into an Options value, and holds the usage text and the choice of a
 * default data folder. ParseOptions walks the words once from left to right; a flag with a value
 * also consumes the word after it, and the first bad word ends the walk with a message. It leaves
 * an unset data folder empty, and DefaultDataDir works one out from the environment separately.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

#include "engine/device/SystemLanguage.h"

namespace app {
namespace {
// Succeeds only when the whole text is one number: from_chars stops at the first foreign
// character, so "12a" leaves p short of the end. Empty text, a leading blank or plus sign, and a
// value outside T's range fail too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}
}  // namespace

std::string UsageText() {
    return "usage: quillmarch [--headless] [--data-dir DIR] [--seed N] [--script FILE] [--exit-after-frames "
           "N]\n"
           "                  [--language CODE] [--app-version TEXT] [--offline] [--screen WxH]\n"
           "  --headless             no window, no audio device, virtual clock\n"
           "  --data-dir DIR         the player's data folder (default $XDG_DATA_HOME/quillmarch)\n"
           "  --seed N               seed of the game's random source\n"
           "  --script FILE          play a scenario script; exit 1 at its first failed expectation\n"
           "  --exit-after-frames N  stop after N frames\n"
           "  --language CODE        the device's system language, as a locale code (fr, ko, zh_TW)\n"
           "  --app-version TEXT     the application version the device reports\n"
           "  --offline              the device reports no network\n"
           "  --screen WxH           the screen size in pixels (and the window's size)\n";
}

// Options read before a bad word stay set in out, so its content counts only when the answer is
// true. A flag given twice keeps the later value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as it stands, even one that begins with dashes, and moves i onto it
        // so the loop does not read it again as a flag.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Unsigned, so "-1" is refused instead of wrapping to a huge seed.
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            out.seed = s;
        } else if (a == "--exit-after-frames") {
            if (!value(v)) return false;
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--exit-after-frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            out.exitAfterFrames = n;
        } else if (a == "--language") {
            if (!value(v)) return false;
            if (engine::SystemLanguageFromLocale(v) == engine::SystemLanguage::Unknown) {
                error = "--language needs a language code such as fr, ko or zh_TW, not '" + v + "'";
                return false;
            }
            out.device.language = v;
        } else if (a == "--app-version") {
            if (!value(v)) return false;
            out.device.appVersion = v;
        } else if (a == "--offline") {
            out.device.online = false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            // "1080x1920" splits at index 4 into 1080 and 1920. "1080x" leaves an empty height and
            // "1x2x3" leaves "2x3", and ParseNumber refuses both.
            size_t x = v.find('x');
            engine::ScreenSize size;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), size.width) ||
                !ParseNumber(v.substr(x + 1), size.height) || size.width <= 0 || size.height <= 0 ||
                size.width > 16384 || size.height > 16384) {
                error = "--screen needs a size in pixels such as 1080x1920, not '" + v + "'";
                return false;
            }
            out.device.screen = size;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would be
    // "/quillmarch" at the file system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quillmarch";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quillmarch";
    return "./quillmarch-data";
}

}  // namespace app
