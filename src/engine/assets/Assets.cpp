/*
 * Turns asset names into file paths under one root folder that can be changed. Resolve checks the
 * name with IsValidName before it joins any path, and logs a refused name through Printable. The
 * root is read anew on each call, so SetRoot affects later calls and not paths already given out.
 */
#include "engine/assets/Assets.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Statics.h"

namespace engine::assets {
namespace {
std::filesystem::path& RootStorage() {
    // A local static is made on first use, so other static initialisers may ask for the root
    // early.
    static std::filesystem::path root = QM_ASSETS_DIR;
    static const StartValues startValues{root};
    return root;
}

bool SegmentChar(char c) {
    // The dot is not in the set, so ".." cannot pass as a segment.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

const std::filesystem::path& Root() {
    return RootStorage();
}
void SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
}

bool IsValidName(std::string_view name) {
    if (name.empty()) return false;
    // True at the start and after each slash: "a/b" passes, "a//b" fails at the second slash and
    // "a/" at the end.
    bool segmentEmpty = true;
    for (char c : name) {
        if (c == '/') {
            if (segmentEmpty) return false;  // leading slash or "//"
            segmentEmpty = true;
        } else if (SegmentChar(c)) {
            segmentEmpty = false;
        } else {
            return false;
        }
    }
    return !segmentEmpty;  // no trailing slash
}

std::string Printable(std::string_view text) {
    std::string out;
    // Unsigned, so bytes from 0x80 up print as two hex digits and not as a negative number. A line
    // feed becomes \x0A and cannot split the log line.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

std::optional<std::filesystem::path> Resolve(std::string_view folder, std::string_view name,
                                             std::string_view extension, std::string_view what) {
    if (!IsValidName(name)) {
        LogError("Refused " + std::string(what) + " name '" + Printable(name) +
                 "': asset names are segments of letters, digits, '_' and '-' joined by '/'");
        return std::nullopt;
    }
    // A checked name has no leading slash; an absolute path on the right of this operator would
    // replace the root.
    std::filesystem::path p = Root() / std::string(folder) / (std::string(name) + std::string(extension));
    return p;
}

}  // namespace engine::assets
