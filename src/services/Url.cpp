/*
 * Splits addresses and converts percent-encoded text without throwing on malformed input. Parse
 * cuts the address at its separators first and decodes each query name and value afterwards, so an
 * encoded "&" or "=" stays inside its value.
 */
#include "services/Url.h"

#include <algorithm>
#include <cctype>

namespace services::url {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Parse(std::string_view address, Parts& out) {
    out = Parts{};
    size_t sep = address.find("://");
    // Covers both a missing "://" and an empty scheme; out has already been reset to empty parts.
    if (sep == std::string_view::npos || sep == 0) return false;
    out.scheme = std::string(address.substr(0, sep));
    std::transform(out.scheme.begin(), out.scheme.end(), out.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view rest = address.substr(sep + 3);
    // The fragment goes first, so a "?" behind "#" starts no query. The query goes next, so a "/"
    // inside it starts no path.
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) rest = rest.substr(0, hash);
    std::string_view query;
    size_t q = rest.find('?');
    if (q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    size_t slash = rest.find('/');
    out.host = std::string(rest.substr(0, slash));
    if (slash != std::string_view::npos) out.path = std::string(rest.substr(slash));
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string name = Decode(pair.substr(0, eq));
        // A name without "=" gets an empty value: "a=1&&b" gives (a, "1") and (b, ""), the empty
        // pair being skipped.
        std::string value = eq == std::string_view::npos ? std::string{} : Decode(pair.substr(eq + 1));
        out.query.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

std::string QueryValue(const Parts& parts, std::string_view name) {
    // The first of several equal names wins.
    for (auto& [k, v] : parts.query)
        if (k == name) return v;
    return {};
}

std::string Encode(std::string_view text) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits, then the low four: a space, 0x20, becomes "%20".
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 15]);
        }
    }
    return out;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is "/". Encode writes a real plus as "%2B", so
            // it survives the round trip.
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace services::url
