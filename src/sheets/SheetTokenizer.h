#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// The sheet reader's JSON tokenizer: one strict pass over a text held in a writable buffer,
// strings unescaped where they stand, numbers checked against the JSON grammar and handed on
// as their literal text. It calls the handler's StartObject, Key, EndObject, StartArray,
// EndArray, String, RawNumber (with whether the number has an exponent), Bool and Null (each
// answering false to stop) and stops after the root value, so that the caller sees where the
// root ended. Before a member name it asks the handler's ExpectedKey for the name it expects
// there (empty for none; never one holding a quote, a backslash or a control character); a
// name whose text is exactly that is reported by ExpectedKeyRead instead of Key. The text must be valid UTF-8
// (the reader checks it first); bytes past the end are never read.
namespace qm {

template <class Handler>
class SheetTokenizer {
  public:
    static_assert(std::endian::native == std::endian::little,
                  "the string scan reads bytes in little-endian words");
    // Reads the root value from `begin` (not past `end`).
    SheetTokenizer(char* begin, const char* end, Handler& handler)
        : p_(begin), begin_(begin), end_(end), h_(handler) {}

    // True when one whole value was read; on false, error() and errorOffset() say why and
    // where (an empty error() means the handler stopped the reading).
    bool Parse() {
        SkipSpace();
        if (p_ == end_) return Fail("the text is empty");
        return Value();
    }
    // The offset just past the root value (after a successful Parse).
    size_t offset() const { return static_cast<size_t>(p_ - begin_); }
    const char* error() const { return error_; }
    size_t errorOffset() const { return errorAt_; }

  private:
    bool Fail(const char* what) {
        error_ = what;
        errorAt_ = offset();
        return false;
    }
    // The handler said stop; it keeps its own reason.
    bool Stopped() {
        errorAt_ = offset();
        return false;
    }

    // The cursor is kept in a local in the functions that run for every cell, so that it
    // stays in a register while the handler writes through its own pointers.
    [[gnu::always_inline]] void SkipSpace() {
        char* p = p_;
        // Every byte that may follow a space in valid text lies above it.
        while (p < end_ && static_cast<unsigned char>(*p) <= ' ' &&
               (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        p_ = p;
    }

    // True when the member name at p_ (its opening quote) is `name` exactly: the name's bytes
    // and the closing quote. As `name` holds no quote, backslash or control character, the
    // text matched is a whole string without escapes.
    bool IsName(std::string_view name) const {
        size_t n = name.size();
        return n > 0 && static_cast<size_t>(end_ - p_) > n + 1 && p_[n + 1] == '"' &&
               SameBytes(p_ + 1, name.data(), n);
    }
    // Short names are compared in two overlapping loads of each side.
    static bool SameBytes(const char* a, const char* b, size_t n) {
        auto load8 = [](const char* q) {
            uint64_t w;
            std::memcpy(&w, q, 8);
            return w;
        };
        auto load4 = [](const char* q) {
            uint32_t w;
            std::memcpy(&w, q, 4);
            return w;
        };
        if (n > 16) return std::memcmp(a, b, n) == 0;
        if (n >= 8) return ((load8(a) ^ load8(b)) | (load8(a + n - 8) ^ load8(b + n - 8))) == 0;
        if (n >= 4) return ((load4(a) ^ load4(b)) | (load4(a + n - 4) ^ load4(b + n - 4))) == 0;
        return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
    }

    bool Value() {
        switch (p_ < end_ ? *p_ : '\0') {
            case '{':
                return Object();
            case '[':
                return Array();
            case '"': {
                const char* text;
                size_t size;
                if (!String(text, size)) return false;
                return h_.String(text, static_cast<unsigned>(size), false) || Stopped();
            }
            case 't':
                return Literal("true") && (h_.Bool(true) || Stopped());
            case 'f':
                return Literal("false") && (h_.Bool(false) || Stopped());
            case 'n':
                return Literal("null") && (h_.Null() || Stopped());
            default:
                return Number();
        }
    }

    // A member's value, with the strings and numbers of cells read in place.
    [[gnu::always_inline]] bool MemberValue() {
        char c = p_ < end_ ? *p_ : '\0';
        if (c == '"') {
            const char* text;
            size_t size;
            if (!String(text, size)) return false;
            return h_.String(text, static_cast<unsigned>(size), false) || Stopped();
        }
        if (c == '-' || Digit(c)) return Number();
        return Value();
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
            return Fail("an unknown word where a value belongs");
        p_ += word.size();
        return true;
    }

    bool Object() {
        ++p_;  // '{'
        if (!h_.StartObject()) return Stopped();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return h_.EndObject(0) || Stopped();
        }
        unsigned members = 0;
        for (;;) {
            if (p_ == end_ || *p_ != '"') return Fail("a member name is missing");
            if (std::string_view expected = h_.ExpectedKey(); IsName(expected)) {
                p_ += expected.size() + 2;
                if (!h_.ExpectedKeyRead()) return Stopped();
            } else {
                const char* key;
                size_t size;
                if (!String(key, size)) return false;
                if (!h_.Key(key, static_cast<unsigned>(size), false)) return Stopped();
            }
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return Fail("a colon is missing after a member name");
            ++p_;
            SkipSpace();
            if (!MemberValue()) return false;
            ++members;
            SkipSpace();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                SkipSpace();
                continue;
            }
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                return h_.EndObject(members) || Stopped();
            }
            return Fail("a comma or '}' is missing after an object member");
        }
    }

    bool Array() {
        ++p_;  // '['
        if (!h_.StartArray()) return Stopped();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return h_.EndArray(0) || Stopped();
        }
        unsigned elements = 0;
        for (;;) {
            if (!Value()) return false;
            ++elements;
            SkipSpace();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                SkipSpace();
                continue;
            }
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                return h_.EndArray(elements) || Stopped();
            }
            return Fail("a comma or ']' is missing after an array element");
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    [[gnu::always_inline]] bool Number() {
        char* start = p_;
        char* p = start;
        const char* end = end_;
        if (p < end && *p == '-') ++p;
        if (p == end || !Digit(*p)) {
            return Fail(start < end && *start == '-' ? "a minus sign without digits" : "a value is missing");
        }
        if (*p == '0')
            ++p;
        else
            while (p < end && Digit(*p)) ++p;
        if (p < end && *p == '.') {
            ++p;
            if (p == end || !Digit(*p)) return FailAt(p, "a fraction without digits");
            while (p < end && Digit(*p)) ++p;
        }
        bool exponent = p < end && (*p == 'e' || *p == 'E');
        if (exponent) {
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !Digit(*p)) return FailAt(p, "an exponent without digits");
            while (p < end && Digit(*p)) ++p;
        }
        p_ = p;
        return h_.RawNumber(start, static_cast<unsigned>(p - start), exponent) || Stopped();
    }
    bool FailAt(char* p, const char* what) {
        p_ = p;
        return Fail(what);
    }

    // Eight bytes at a time: a mask with the high bit of each byte that needs a closer look
    // (a quote, a backslash or a control character). The lowest marked byte always is one;
    // marks above it may be false.
    static uint64_t Special(uint64_t w) {
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
        auto zeroByte = [&](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
        uint64_t quote = zeroByte(w ^ (kOnes * '"'));
        uint64_t slash = zeroByte(w ^ (kOnes * '\\'));
        uint64_t control = (w - kOnes * 0x20) & ~w & kHigh;  // a byte below 0x20
        return quote | slash | control;
    }

    // Reads the string at p_ (its opening quote) and unescapes it in place; `text` and
    // `size` give its content.
    [[gnu::always_inline]] bool String(const char*& text, size_t& size) {
        char* p = p_ + 1;
        const char* end = end_;
        text = p;
        // The common case: no escape, so the content stays where it is.
        for (;;) {
            if (end - p < 8) {
                while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
                break;
            }
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (uint64_t mask = Special(w)) {
                p += std::countr_zero(mask) >> 3;
                break;
            }
            p += 8;
        }
        p_ = p;
        if (p < end && *p == '"') {
            size = static_cast<size_t>(p - text);
            p_ = p + 1;
            return true;
        }
        return Escaped(text, size);
    }

    // The rest of a string from its first escape (or fault) at p_, unescaped in place.
    [[gnu::noinline]] bool Escaped(const char* text, size_t& size) {
        char* out = p_;
        for (;;) {
            if (p_ == end_) return Fail("a string is not closed");
            char c = *p_;
            if (c == '"') {
                size = static_cast<size_t>(out - text);
                ++p_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail(c == '\0' ? "a string is not closed" : "a control character inside a string");
            if (c != '\\') {
                *out++ = c;
                ++p_;
                continue;
            }
            if (end_ - p_ < 2) return Fail("an escape is cut short");
            char e = p_[1];
            p_ += 2;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    *out++ = e;
                    break;
                case 'b':
                    *out++ = '\b';
                    break;
                case 'f':
                    *out++ = '\f';
                    break;
                case 'n':
                    *out++ = '\n';
                    break;
                case 'r':
                    *out++ = '\r';
                    break;
                case 't':
                    *out++ = '\t';
                    break;
                case 'u':
                    if (!Unicode(out)) return false;
                    break;
                default:
                    p_ -= 2;
                    return Fail("an unknown escape in a string");
            }
        }
    }

    bool Hex4(uint32_t& value) {
        if (end_ - p_ < 4) return Fail("a \\u escape needs four hex digits");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("a \\u escape needs four hex digits");
        }
        return true;
    }

    // A \u escape (after its "\u"), a high surrogate with the low one that must follow it;
    // written as UTF-8. A low surrogate alone is written as it stands.
    bool Unicode(char*& out) {
        uint32_t cp;
        if (!Hex4(cp)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail("a surrogate pair is incomplete");
            p_ += 2;
            uint32_t low;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a surrogate pair is incomplete");
            cp = (((cp - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
        }
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return true;
    }

    char* p_;
    char* begin_;
    const char* end_;
    Handler& h_;
    const char* error_ = "";
    size_t errorAt_ = 0;
};

}  // namespace qm
