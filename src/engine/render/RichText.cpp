/*
 * Splits label text into runs of uniform style in one left-to-right scan over decoded code points.
 * At each '<' ReadTag tries to recognise a tag; Parse then updates its open-tag state and ends the
 * current run, or keeps the '<' as ordinary text. Open colours and sizes are stacks and bold and
 * italic are counters, so a closing tag brings back the enclosing value and finally the base
 * style. Strip joins the texts of the same parse, so both agree on what a tag is.
 */
#include "engine/render/RichText.h"

#include <charconv>

#include "engine/render/Colors.h"
#include "engine/render/Utf8.h"

namespace engine::render {
namespace {

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
    bool closing = false;
    TagKind kind{};
    Color color;
    float size = 0;
    size_t length = 0;  // code points of the tag text
};

// Gives an empty string as soon as one character is not ASCII, which ReadTag takes as "not a tag".
std::string Narrow(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 0x7f) return {};
        out += static_cast<char>(c);
    }
    return out;
}

// Reads a tag at s[i] == '<'; false when it is not one we understand.
bool ReadTag(const std::u32string& s, size_t i, Tag& tag) {
    // The nearest '>' ends the body even when another '<' comes first. In "a < b <b>" the first
    // body is " b <b", which matches nothing, so that '<' stays text and the scan reaches the real
    // tag later.
    size_t end = s.find(U'>', i);
    if (end == std::u32string::npos) return false;
    std::string body = Narrow(std::u32string_view(s).substr(i + 1, end - i - 1));
    if (body.empty()) return false;
    tag.length = end - i + 1;
    if (body[0] == '/') {
        tag.closing = true;
        body = body.substr(1);
        if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else
            return false;
        return true;
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (body == "i") {
        tag.kind = TagKind::Italic;
        return true;
    }
    size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    std::string name = body.substr(0, eq), value = body.substr(eq + 1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "color") {
        tag.kind = TagKind::Color;
        return ParseHexColor(value, tag.color) || NamedColor(value, tag.color);
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        float v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must fill the whole value: "12px" parses as 12 but leaves "px" over, so it is
        // refused.
        if (ec != std::errc{} || p != value.data() + value.size() || v <= 0) return false;
        tag.size = v;
        return true;
    }
    return false;
}

}  // namespace

std::vector<RichRun> RichText::Parse(std::string_view utf8, const RichStyle& base, bool rich) {
    std::u32string s = utf8::Decode(utf8);
    std::vector<RichRun> runs;
    // Empty text still gives one empty run here, while the rich path gives none.
    if (!rich) {
        runs.push_back({s, base.color, base.size, base.bold, base.italic});
        return runs;
    }
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    RichRun cur{{}, base.color, base.size, base.bold, base.italic};
    // Called after the stacks or counters change: cur still holds the old style, so its text goes
    // out with that before the new style is read. For "a<b>c", "a" leaves as plain and "c"
    // collects as bold. Adjacent tags produce no empty runs.
    auto flush = [&] {
        if (!cur.text.empty()) runs.push_back(cur);
        cur.text.clear();
        cur.color = colors.empty() ? base.color : colors.back();
        cur.size = sizes.empty() ? base.size : sizes.back();
        cur.bold = base.bold || bold > 0;
        cur.italic = base.italic || italic > 0;
    };
    for (size_t i = 0; i < s.size();) {
        Tag tag;
        if (s[i] == U'<' && ReadTag(s, i, tag)) {
            // Each kind is tracked separately, so overlapping tags work: in <b><i>x</b>y</i>, x is
            // bold italic and y only italic.
            bool applied = true;
            switch (tag.kind) {
                case TagKind::Color:
                    if (!tag.closing)
                        colors.push_back(tag.color);
                    else if (!colors.empty())
                        colors.pop_back();
                    else
                        applied = false;
                    break;
                case TagKind::Size:
                    if (!tag.closing)
                        sizes.push_back(tag.size);
                    else if (!sizes.empty())
                        sizes.pop_back();
                    else
                        applied = false;
                    break;
                case TagKind::Bold:
                    if (!tag.closing)
                        ++bold;
                    else if (bold > 0)
                        --bold;
                    else
                        applied = false;
                    break;
                case TagKind::Italic:
                    if (!tag.closing)
                        ++italic;
                    else if (italic > 0)
                        --italic;
                    else
                        applied = false;
                    break;
            }
            if (applied) {
                flush();
                i += tag.length;
                continue;
            }
        }
        cur.text.push_back(s[i]);
        ++i;
    }
    // The tail after the last tag has no tag to end it, so it is pushed here.
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view utf8) {
    std::string out;
    for (const RichRun& r : Parse(utf8, RichStyle{}, true)) out += utf8::Encode(r.text);
    return out;
}

}  // namespace engine::render
