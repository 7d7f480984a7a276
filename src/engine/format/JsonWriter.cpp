/*
 * Appends compact JSON to one string while a stack of frames tracks what the innermost open
 * container expects next. Value methods first call BeforeValue, which writes the comma inside an
 * array or checks that a member's Key came before it; Key writes the commas between members. Each
 * Begin pushes one entry on both stack_ and first_ and each End pops both, so the two always have
 * the same length. Strings and member names share Quoted, which does the escaping and the UTF-8
 * checks.
 */
#include "engine/format/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine {

// Must run before a value's first character, containers included, so that the comma lands ahead of
// it. For [1,2] the 1 finds first_ true and gets no comma, then clears it; the 2 finds it false
// and gets one.
void JsonWriter::BeforeValue() {
    if (stack_.empty()) {
        assert(!wroteRoot_ && "JsonWriter: one root value only");
        wroteRoot_ = true;
        return;
    }
    Frame& top = stack_.back();
    if (top == Frame::Array) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    } else {
        assert(top == Frame::ObjectValue && "JsonWriter: a member needs its Key first");
        // The value fills the member, so Key or EndObject comes next. This happens before a nested
        // container pushes its own frame, so the parent is already in the right state when that
        // container ends.
        top = Frame::ObjectKey;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    stack_.push_back(Frame::ObjectKey);
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // The ObjectKey frame also rules out ending right after a Key that still waits for its value.
    assert(!stack_.empty() && stack_.back() == Frame::ObjectKey && "JsonWriter: EndObject out of place");
    stack_.pop_back();
    first_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    stack_.push_back(Frame::Array);
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    assert(!stack_.empty() && stack_.back() == Frame::Array && "JsonWriter: EndArray out of place");
    stack_.pop_back();
    first_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    assert(!stack_.empty() && stack_.back() == Frame::ObjectKey && "JsonWriter: Key outside an object");
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    Quoted(name);
    out_ += ':';
    stack_.back() = Frame::ObjectValue;
    return *this;
}

// Goes through the text Key, so the id comes out quoted: -5 becomes "-5": in the text. The longest
// int64_t takes 20 characters with its sign, so the buffer always suffices.
JsonWriter& JsonWriter::Key(int64_t id) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, id);
    return Key(std::string_view(buf, static_cast<size_t>(end - buf)));
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

namespace {

template <class I>
void AppendDecimal(std::string& out, I v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

}  // namespace

JsonWriter& JsonWriter::Int(int64_t v) {
    BeforeValue();
    AppendDecimal(out_, v);
    return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t v) {
    BeforeValue();
    AppendDecimal(out_, v);
    return *this;
}

JsonWriter& JsonWriter::Float(float v) {
    BeforeValue();
    out_ += ShortestText(v);
    return *this;
}

JsonWriter& JsonWriter::Double(double v) {
    BeforeValue();
    out_ += ShortestText(v);
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view v) {
    BeforeValue();
    Quoted(v);
    return *this;
}

// Walks either nlohmann type through the public methods, recursing once per nesting level. Because
// commas and frames are handled there, a document can also be written as an element or member
// value of a larger text.
template <class J>
void JsonWriter::WriteDocument(const J& v) {
    using nlohmann::detail::value_t;
    switch (v.type()) {
        case value_t::null:
        case value_t::discarded:
            Null();
            break;
        case value_t::boolean:
            Bool(v.template get<bool>());
            break;
        case value_t::number_integer:
            Int(v.template get<int64_t>());
            break;
        case value_t::number_unsigned:
            UInt(v.template get<uint64_t>());
            break;
        case value_t::number_float:
            Double(v.template get<double>());
            break;
        case value_t::string:
            // Taken by reference, so a long string is not copied before it is escaped.
            String(v.template get_ref<const std::string&>());
            break;
        case value_t::array:
            BeginArray();
            for (const auto& item : v) WriteDocument(item);
            EndArray();
            break;
        case value_t::object:
            BeginObject();
            for (auto it = v.begin(); it != v.end(); ++it) {
                Key(std::string_view(it.key()));
                WriteDocument(it.value());
            }
            EndObject();
            break;
        case value_t::binary:
            assert(false && "JsonWriter: binary values have no JSON text");
            Null();
            break;
    }
}

JsonWriter& JsonWriter::Json(const nlohmann::ordered_json& v) {
    WriteDocument(v);
    return *this;
}

JsonWriter& JsonWriter::Json(const nlohmann::json& v) {
    WriteDocument(v);
    return *this;
}

namespace {

// F has to stay the value's own type, since to_chars picks the shortest digits for the type it is
// given. Non-finite values are handled first because to_chars would write them as words that JSON
// does not have.
template <class F>
std::string Shortest(F v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    assert(ec == std::errc{});
    return std::string(buf, end);
}

// Length of the UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) return 1;
    // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII. Bytes 0x80
    // to 0xbf are continuations and cannot start a character.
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
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: for e2 82 ac, cp goes from 0x2 to 0x82 to 0x20ac.
        cp = cp << 6 | (b(i + k) & 0x3f);
    }
    // Two-byte sequences need no test here, as a lead of 0xc2 or more already gives at least 0x80.
    // Bytes ed a0 80 give 0xd800 and are refused.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
        return 0;  // overlong, out of range or a surrogate
    return n;
}

// JSON's two-character escapes, or null.
const char* ShortEscape(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default:
            return nullptr;
    }
}

}  // namespace

std::string JsonWriter::ShortestText(float v) {
    return Shortest(v);
}
std::string JsonWriter::ShortestText(double v) {
    return Shortest(v);
}

void JsonWriter::Quoted(std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out_ += '"';
    for (size_t i = 0; i < s.size();) {
        // A run of plain ASCII goes in at once.
        size_t plain = i;
        while (plain < s.size()) {
            const unsigned char p = static_cast<unsigned char>(s[plain]);
            if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
            ++plain;
        }
        if (plain > i) {
            out_.append(s.data() + i, plain - i);
            i = plain;
            // The run may have reached the end of the text, so the loop condition is tested again
            // before s[i] is read.
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Asked before the test for control characters, otherwise a newline would take the
        // six-character form.
        if (const char* escape = ShortEscape(c)) {
            out_ += escape;
            ++i;
        } else if (c < 0x20) {
            out_ += "\\u00";
            out_ += hex[c >> 4];
            out_ += hex[c & 15];
            ++i;
        } else if (size_t n = Utf8Length(s, i); n == 0) {
            out_ += "\xef\xbf\xbd";  // U+FFFD for a byte that starts no UTF-8 character
            // Only one byte is skipped, so valid text after a broken sequence survives: e2
            // followed by A gives U+FFFD and then A.
            ++i;
        } else {
            out_.append(s.substr(i, n));
            i += n;
        }
    }
    out_ += '"';
}

}  // namespace engine
