// The rich-text tags of labels.
#include <gtest/gtest.h>

#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"

namespace {

using engine::render::RichRun;
using engine::render::RichStyle;
using engine::render::RichText;

// Flattens runs into one line, so a single string comparison checks colour, size, flags, text and
// where each run begins. A bold red run "x" at size 20 becomes "[FF0000 20 b]x". Alpha is left
// out, so <color=#00FF0080> shows as 00FF00.
std::string Describe(const std::vector<RichRun>& runs) {
    std::string out;
    for (const RichRun& r : runs) {
        char buf[64];
        // Adding 0.5 rounds before the cast truncates: B3 is 179, and 179/255*255 may land just
        // under it and print as B2.
        std::snprintf(buf, sizeof buf, "[%02X%02X%02X %g%s%s]", static_cast<int>(r.color.r * 255 + 0.5f),
                      static_cast<int>(r.color.g * 255 + 0.5f), static_cast<int>(r.color.b * 255 + 0.5f),
                      r.size, r.bold ? " b" : "", r.italic ? " i" : "");
        out += buf + engine::render::utf8::Encode(r.text);
    }
    return out;
}

TEST(RichText, TagsMakeRunsAndBrokenTagsStayText) {
    struct Case {
        const char* in;
        const char* runs;
        const char* visible;
    };
    // Closing a tag returns to the enclosing style, so "c" after the inner </color> is red again.
    // A closing tag at the end leaves no empty run behind.
    const Case cases[] = {
        {"plain", "[FFFFFF 20]plain", "plain"},
        {"a<color=#FFB324>100</color>b", "[FFFFFF 20]a[FFB324 20]100[FFFFFF 20]b", "a100b"},
        {"<color=red>x</color>", "[FF0000 20]x", "x"},
        {"<color=#00FF0080>x</color>", "[00FF00 20]x", "x"},
        {"<size=30>big</size> small", "[FFFFFF 30]big[FFFFFF 20] small", "big small"},
        {"<b>bold <i>both</i></b>", "[FFFFFF 20 b]bold [FFFFFF 20 b i]both", "bold both"},
        {"<color=#FF0000>a<color=#0000FF>b</color>c</color>", "[FF0000 20]a[0000FF 20]b[FF0000 20]c", "abc"},
        {"1 < 2 </b> <color=nope>x", "[FFFFFF 20]1 < 2 </b> <color=nope>x", "1 < 2 </b> <color=nope>x"},
        {"<size=-3>x</size>", "[FFFFFF 20]<size=-3>x</size>", "<size=-3>x</size>"},
        {"line\nbreak", "[FFFFFF 20]line\nbreak", "line\nbreak"},
    };
    RichStyle base;
    base.size = 20;
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(RichText::Parse(c.in, base, true)), c.runs) << c.in;
        EXPECT_EQ(RichText::Strip(c.in), c.visible) << c.in;
    }
    // With the last argument false, even well-formed tags stay as text in one run.
    EXPECT_EQ(Describe(RichText::Parse("<b>x</b>", base, false)), "[FFFFFF 20]<b>x</b>");
}

TEST(RichText, MalformedUtf8ReadsAsReplacementCharacters) {
    // C3 opens a two-byte sequence but 28 cannot continue it, so C3 alone is replaced and "("
    // survives. The cut-off E2 82 gives two replacements, one per byte.
    std::u32string d = engine::render::utf8::Decode("a\xC3\x28z\xE2\x82");
    EXPECT_EQ(d, (std::u32string{U'a', 0xFFFD, U'(', U'z', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(engine::render::utf8::Encode(engine::render::utf8::Decode("한국어 ไทย 😀")), "한국어 ไทย 😀");
}

}  // namespace
