/*
 * Writes JSON strings and numbers straight into memory the caller provides, and holds a growing
 * Buffer for such text. Quoted and the Number overloads check no bounds; they return the position
 * after the last byte written, so calls can be chained, and add no closing null. In Buffer, the
 * size of text_ is the room at hand and used_ is how much of it is filled.
 */
#include "engine/format/JsonText.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::JsonText {
namespace {

// Bytes that stand for themselves inside a quoted text: printable ASCII but the quote and
// the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Length of the UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) return 1;
    // 0xc0, 0xc1 and leads above 0xf4 are left out, as they start no valid sequence.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        // Each following byte adds 6 bits: e2 82 ac goes 0x2, 0x82, 0x20ac. By contrast e0 80 80
        // gives 0, which is below 0x800 and so refused as overlong.
        cp = cp << 6 | (b(i + k) & 0x3f);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
        return 0;  // overlong, out of range or a surrogate
    return n;
}

// JSON's two-character escapes, or 0.
char ShortEscape(unsigned char c) {
    switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        default:
            return 0;
    }
}

template <class V>
char* Digits(char* out, V v) {
    // `out` needs kNumberRoom bytes free. to_chars ignores the locale, so the decimal sign is a
    // point, and for floating types it writes the shortest text that reads back to the same value.
    auto [end, ec] = std::to_chars(out, out + kNumberRoom, v);
    assert(ec == std::errc{});
    return end;
}

template <class F>
char* Shortest(char* out, F v) {
    // JSON has no form for infinities or NaN.
    if (!std::isfinite(v)) return static_cast<char*>(std::memcpy(out, "null", 4)) + 4;
    return Digits(out, v);
}

}  // namespace

char* Quoted(char* out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    *out++ = '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (kPlain[c]) {
            *out++ = static_cast<char>(c);
            ++i;
        } else if (const char escape = ShortEscape(c)) {
            *out++ = '\\';
            *out++ = escape;
            ++i;
        } else if (c < 0x20) {
            std::memcpy(out, "\\u00", 4);
            out[4] = hex[c >> 4];
            out[5] = hex[c & 15];
            out += 6;
            ++i;
        } else if (size_t n = Utf8Length(s, i); n == 0) {
            std::memcpy(out, "\xef\xbf\xbd", 3);  // U+FFFD for a byte that starts no UTF-8 character
            out += 3;
            // Only one byte is skipped, so reading resumes at the next: e2 82 followed by "A"
            // gives two U+FFFD and then the "A".
            ++i;
        } else {
            std::memcpy(out, s.data() + i, n);
            out += n;
            i += n;
        }
    }
    *out++ = '"';
    return out;
}

char* Number(char* out, int64_t v) {
    return Digits(out, v);
}
char* Number(char* out, uint64_t v) {
    return Digits(out, v);
}
char* Number(char* out, float v) {
    // Kept as float, so 0.1f writes "0.1" and not the longer digits of its double value.
    return Shortest(out, v);
}
char* Number(char* out, double v) {
    return Shortest(out, v);
}

Buffer::Buffer(size_t expected) {
    text_.resize(expected);
}

void Buffer::Append(std::string_view s) {
    char* at = Room(s.size());
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!s.empty()) std::memcpy(at, s.data(), s.size());
    used_ += s.size();
}

std::string Buffer::Take() {
    // Cuts off the unfilled room, so this has to come before used_ is reset. The clear after the
    // move gives text_ a known empty state for reuse.
    text_.resize(used_);
    used_ = 0;
    std::string text = std::move(text_);
    text_.clear();
    return text;
}

void Buffer::Grow(size_t n) {
    // At least doubling keeps many small appends cheap: size 256 with 250 used and n = 10 grows to
    // 768, not 260. The text may move, so pointers into it from before are stale.
    text_.resize(std::max(used_ + n, 2 * text_.size() + 256));
}

}  // namespace engine::JsonText
