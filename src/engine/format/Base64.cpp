/*
 * Turns bytes into Base64 text and back, three bytes to four characters through a 24-bit group.
 * Encode indexes kAlphabet directly; Decode goes through kTable, the inverse built from the same
 * alphabet at compile time, so the two cannot drift apart. Decode first drops white space, then
 * checks the length, then unpacks group by group, and its failures leave through Fail.
 */
#include "engine/format/Base64.h"

#include <array>
#include <cstdint>

namespace engine::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kSkip = -2;  // white space
constexpr int kBad = -1;

// Both markers are negative, so one test for v < 0 tells them from the values 0..63. '=' gets no
// entry of its own and stays kBad.
constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> t{};
    for (auto& v : t) v = kBad;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    for (char c : {' ', '\t', '\r', '\n'}) t[static_cast<unsigned char>(c)] = kSkip;
    return t;
}
constexpr std::array<int, 256> kTable = MakeTable();

// Clears what earlier groups already produced, so a caller never sees half a result. `error` may
// be null.
bool Fail(std::string* error, const char* why, std::string& out) {
    out.clear();
    if (error) *error = why;
    return false;
}

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4d616e, which splits into 19, 22, 5 and 46: "TWFu".
        uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills 6 bits and 2 of the next 6, the rest being zero: "M" gives 19 and 16, so
        // "TQ==".
        uint32_t n = at(i) << 16;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t n = at(i) << 16 | at(i + 1) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += '=';
    }
    return out;
}

bool Decode(std::string_view text, std::string& out, std::string* error) {
    // `text` must not be a view of `out`, which is emptied before the text is read.
    out.clear();
    std::string chars;  // the text without its white space
    chars.reserve(text.size());
    for (char c : text)
        if (kTable[static_cast<unsigned char>(c)] != kSkip) chars += c;
    if (chars.size() % 4 != 0)
        return Fail(error, "Base64 text is not a whole number of 4-character groups", out);
    // Stops at two, so in "A===" the second character still counts as data and is refused below.
    size_t padding = 0;
    while (padding < 2 && padding < chars.size() && chars[chars.size() - 1 - padding] == '=') ++padding;
    out.reserve(chars.size() / 4 * 3);
    for (size_t i = 0; i < chars.size(); i += 4) {
        bool last = i + 4 == chars.size();
        size_t usable = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = chars[i + k];
            int v = k < usable ? kTable[static_cast<unsigned char>(c)] : 0;
            // Tested before v < 0, since '=' is also kBad and would otherwise get the less exact
            // message.
            if (c == '=' && k < usable) return Fail(error, "Base64 padding in the wrong place", out);
            if (v < 0) return Fail(error, "a character outside the Base64 alphabet", out);
            group = group << 6 | static_cast<uint32_t>(v);
        }
        // Two usable characters give one byte, three give two. The bits left over are dropped
        // unchecked: "TQ==" and "TR==" both give "M".
        out += static_cast<char>(group >> 16 & 0xff);
        if (usable > 2) out += static_cast<char>(group >> 8 & 0xff);
        if (usable > 3) out += static_cast<char>(group & 0xff);
    }
    return true;
}

}  // namespace engine::Base64
