/*
 * Works on raw bytes without decoding them: one function percent-encodes text, the other checks
 * and lowers the part before the first colon, and both rest on the same ASCII tests.
 */
#include "engine/net/Url.h"

namespace engine::Url {
namespace {
// Plain ASCII tests: the C library's ones follow the locale.
bool IsAlpha(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAlnum(unsigned char c) {
    return IsAlpha(c) || (c >= '0' && c <= '9');
}
}  // namespace

std::string Escape(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three output bytes for one input byte, so the appends never reallocate.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned before the shift: a negative char would index outside `hex`. Byte 0xE9 gives
        // "%E9".
        unsigned char c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Scheme(std::string_view url) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "";
    if (!IsAlpha(static_cast<unsigned char>(url[0]))) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // One foreign character before the colon means no scheme: "a/b:c" gives "".
        if (!IsAlnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

}  // namespace engine::Url
