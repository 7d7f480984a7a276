// What the renderer puts on screen for interface graphics, measured on the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using uitest::Rgb;
using uitest::UiWorld;

// All three channels must pass 200, so coloured ink and half-covered edge pixels both count as
// dark. Only near-white pixels are lit, which is why these scenes draw white shapes on black.
bool Lit(const Rgb& p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// The cell is measured from the square's own lower-left corner with y going up, so a fill from the
// top has y0 = 150 (the rows 150 to 199).
struct FillCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* method;
    const char* origin;
    // The part of the 200 × 200 square that must hold the lit pixels.
    int x0, y0, w, h;
};

class FilledImage : public ::testing::TestWithParam<FillCase> {};

// Fills a quarter of the square by the case's method and origin, then checks two things on the
// screenshot: how many pixels are lit, and how many of those lie in the expected cell. The count
// alone would pass a quarter drawn on the wrong side.
TEST_P(FilledImage, AQuarterFillDrawsAQuarter) {
    const FillCase& c = GetParam();
    UiWorld w;
    // A white 200 × 200 square with its lower-left corner at screen (100, 100), on black.
    w.Load(std::string(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},
        {"name": "bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
            {"type": "Image", "imageType": "Filled", "fillAmount": 0.25, "fillMethod": ")") +
           c.method + R"(", "fillOrigin": ")" + c.origin + R"("}]}]})");
    w.Frames(1);
    auto shot = w.Shot();
    int lit = 0, litInCell = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // The square starts at (100, 100), so adding 100 turns a position inside it into a
            // screen pixel.
            if (!Lit(UiWorld::Pixel(shot.get(), 100 + x, 100 + y))) continue;
            ++lit;
            if (x >= c.x0 && x < c.x0 + c.w && y >= c.y0 && y < c.y0 + c.h) ++litInCell;
        }
    // The slack of 250 lets one line of 200 edge pixels go either way, but a linear fill that is
    // two lines off (400 pixels) fails.
    EXPECT_NEAR(lit, 10000, 250) << "a quarter of 40000 pixels";
    // litInCell cannot exceed lit, so this bounds the strays: with 10000 lit pixels, at least 9900
    // must be inside the cell.
    EXPECT_GE(litInCell, lit - 100) << "the lit pixels sit in the expected part";
    // Nothing outside the square.
    EXPECT_FALSE(Lit(UiWorld::Pixel(shot.get(), 99, 150)));
    // The square covers 100 to 299 on both axes. Column 99 touches its left side, and row 301
    // leaves one row free above its top.
    EXPECT_FALSE(Lit(UiWorld::Pixel(shot.get(), 150, 301)));
}

// Each cell is a quarter of the square: a strip 50 pixels thick for the linear fills, a 100 × 100
// quadrant for the radial ones. Clockwise from the top sweeps the upper right quadrant, and
// clockwise from the left sweeps the upper left one.
INSTANTIATE_TEST_SUITE_P(
    Methods, FilledImage,
    ::testing::Values(FillCase{"HorizontalFromTheLeft", "Horizontal", "Left", 0, 0, 50, 200},
                      FillCase{"HorizontalFromTheRight", "Horizontal", "Right", 150, 0, 50, 200},
                      FillCase{"VerticalFromTheBottom", "Vertical", "Bottom", 0, 0, 200, 50},
                      FillCase{"VerticalFromTheTop", "Vertical", "Top", 0, 150, 200, 50},
                      FillCase{"RadialClockwiseFromTheTop", "Radial360", "Top", 100, 100, 100, 100},
                      FillCase{"RadialClockwiseFromTheLeft", "Radial360", "Left", 0, 100, 100, 100}),
    [](const auto& p) { return std::string(p.param.name); });

// Images at the edges of the screen or of a mask's clip: what shows of them is drawn, and
// one wholly beyond the edge leaves the screen as it was. The image is a white 40 x 40
// square under a 200 x 200 masked panel at (100, 100); it turns about its centre.
struct EdgeCase {
    const char* name;
    float x, y;        // the square's centre, screen pixels
    float rotation;    // degrees
    bool underMask;    // inside the panel (clipped to it) rather than on the canvas
    // A negative litX skips the check for a lit pixel, and litY is then ignored.
    int litX, litY;    // a pixel that must be lit, or -1
    int darkX, darkY;  // a pixel that must stay dark
};

class ImageAtAnEdge : public ::testing::TestWithParam<EdgeCase> {};

// Builds the scene from the case and reads one or two pixels close to the edge. The dark pixel is
// checked in every case, including the one where nothing of the square may show.
TEST_P(ImageAtAnEdge, WhatShowsIsDrawn) {
    const EdgeCase& c = GetParam();
    UiWorld w;
    // snprintf cuts off text that does not fit, which would leave broken JSON. The template takes
    // a little over 200 characters, so the short numbers of these cases fit; a longer template
    // needs a larger buffer.
    char square[400];
    // The case gives screen pixels, but a child of the panel is placed from the panel's lower-left
    // corner at (100, 100). Under the mask 100 is therefore taken off each coordinate: a centre at
    // x = 82 is written as -18.
    std::snprintf(square, sizeof square, R"({"name": "square", "rotation": %g, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [%g, %g],
         "sizeDelta": [40, 40]}, {"type": "Image"}]})",
                  c.rotation, c.underMask ? c.x - 100 : c.x, c.underMask ? c.y - 100 : c.y);
    // The panel is in the scene for every case, with the square inside it only when underMask is
    // set. It is black like the background, so it adds no lit pixels of its own.
    const std::string panel = std::string(R"({"name": "panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
        {"type": "Image", "color": "#000000"}, {"type": "Mask"}], "children": [)") +
                              (c.underMask ? square : "") + "]}";
    // Siblings are drawn in order, so the background comes first and a square outside the mask
    // comes last, on top of both.
    w.Load(std::string(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},)") +
           panel + (c.underMask ? "" : std::string(",") + square) + "]}");
    w.Frames(1);
    auto shot = w.Shot();
    if (c.litX >= 0) {
        EXPECT_TRUE(Lit(UiWorld::Pixel(shot.get(), c.litX, c.litY)));
    }
    EXPECT_FALSE(Lit(UiWorld::Pixel(shot.get(), c.darkX, c.darkY)));
}

// The screen is taken as 540 × 960. Half the square is 20 pixels: centred at x = -18 it reaches x
// = 2, so column 0 is lit and column 3 dark. Turned by 45 degrees it reaches about 28.3 from its
// centre: from -21 that is x = 7.3, so 5 is lit and 9 dark. In the mask cases the dark pixel lies
// under the square itself but just outside the clip, which covers 100 to 299, so only the clipping
// keeps it dark.
INSTANTIATE_TEST_SUITE_P(
    Edges, ImageAtAnEdge,
    ::testing::Values(EdgeCase{"OverTheLeftEdge", -18, 500, 0, false, 0, 500, 3, 500},
                      EdgeCase{"OverTheTopEdge", 270, 978, 0, false, 270, 959, 270, 956},
                      EdgeCase{"TurnedWithOnlyACornerOnTheScreen", -21, 600, 45, false, 5, 600, 9, 600},
                      EdgeCase{"WhollyBeyondTheRightEdge", 561, 400, 0, false, -1, 0, 539, 400},
                      EdgeCase{"OverTheMaskEdge", 82, 200, 0, true, 100, 200, 99, 200},
                      EdgeCase{"TurnedWithOnlyACornerInTheMask", 300 + 21, 200, 45, true, 296, 200, 300,
                               200}),
    [](const auto& p) { return std::string(p.param.name); });

// The screen pixels of one drawn piece of a label (a box of its last picture).
struct Region {
    // x1 and y1 are exclusive: the loops over a region stop before them.
    int x0, y0, x1, y1;  // screen pixels, y from the bottom
};

// A box's y runs down from the top of the text block, while the block's rectangle has y going up,
// so the box is flipped: with yMax 20, a box at y 5 with height 10 spans 5 to 15. Rounding
// outwards keeps pixels that are only partly covered. Only two opposite corners are transformed,
// so the result bounds the box only for a label that is not turned.
Region RegionOf(const engine::ui::Text& t, const engine::render::TextBox& b) {
    engine::render::Rect br = t.blockRect();
    const GameObject& o = t.gameObject();
    engine::Vec2 lo = o.TransformPoint({br.x + b.x, br.yMax() - b.y - b.height, 0}).xy();
    engine::Vec2 hi = o.TransformPoint({br.x + b.x + b.width, br.yMax() - b.y, 0}).xy();
    return {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
            static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))};
}

// Ink pattern of a region: which pixels are bright.
std::vector<bool> Ink(SDL_Surface* s, const Region& r) {
    // Pixels are listed row by row from the bottom, so two patterns of the same region can be
    // compared index by index. Red alone is enough for white text on black.
    std::vector<bool> out;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) out.push_back(UiWorld::Pixel(s, x, y).r > 128);
    return out;
}

// Checks the label in three ways: the layout reports no missing glyphs, the expected faces were
// used, and the pixels of each word differ from what a font lacking its script draws. The last
// check catches empty boxes that the layout did not report.
TEST(TextDrawing, AMixedScriptLabelDrawsRealGlyphsInEveryScript) {
    const std::string kText = "한국어 日本語 中文 ไทย Tiếng Việt";
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},
        {"name": "label", "components": [{"type": "RectTransform", "sizeDelta": [520, 80]},
            {"type": "Text", "fontSize": 30, "alignment": "MiddleCenter", "horizontalOverflow": "Overflow"}]}]})");
    auto* label = engine::Find(canvas, "label")->GetComponent<engine::ui::Text>();
    label->SetText(kText);
    w.Frames(1);
    auto real = w.Shot();
    // Copied by value, because the label is given other texts and fonts further down while these
    // boxes are still needed.
    const engine::render::TextBlock block = label->lastBlock();
    EXPECT_EQ(block.missingGlyphs, 0);

    // Each script comes out of a face that has it.
    auto& fonts = w.presentation().fonts();
    std::map<std::string, std::string> faceOf;
    for (const auto& b : block.boxes) faceOf[b.text] += fonts.FaceName(b.face) + ";";
    // One line of text and face for each box, used for the searches below and printed when one of
    // them fails.
    std::string all;
    for (const auto& b : block.boxes) all += b.text + "|" + fonts.FaceName(b.face) + "\n";
    EXPECT_NE(all.find("WenQuanYiZenHei"), std::string::npos) << all;
    EXPECT_NE(all.find("TlwgLoma"), std::string::npos) << all;
    EXPECT_NE(all.find("DejaVuSans"), std::string::npos) << all;

    // The same label drawn with DejaVu Sans alone shows empty boxes for the CJK and Thai words;
    // on the screenshot, every word of the real label has ink and differs from those boxes.
    auto dejavuOnly = std::make_shared<engine::render::Font>();
    dejavuOnly->name = "dejavu only";
    // A font names its faces by their index in the library. The exact comparison keeps out faces
    // whose name merely starts the same way.
    for (size_t f = 0; f < fonts.faceCount(); ++f)
        if (fonts.FaceName(static_cast<int>(f)) == "DejaVuSans")
            dejavuOnly->faces.push_back(static_cast<int>(f));
    // The Vietnamese words are left out: the comparison works only for words that DejaVu Sans
    // cannot draw.
    const std::vector<std::string> words = {"한국어", "日本語", "中文", "ไทย"};
    std::map<std::string, std::vector<bool>> realInk;
    std::map<std::string, Region> regions;
    // A box may hold several words of one face, and each of them then gets the whole box as its
    // region. For a word found in more than one box, the last box counts.
    for (const auto& b : block.boxes)
        for (const auto& word : words)
            if (b.text.find(word) != std::string::npos) {
                regions[word] = RegionOf(*label, b);
                realInk[word] = Ink(real.get(), regions[word]);
            }
    // Stops the test here, since looking up an absent word in the maps below would quietly create
    // an empty entry.
    ASSERT_EQ(regions.size(), words.size()) << all;
    for (const auto& word : words) {
        // Lay out each word alone, in the same place, with the real font and with DejaVu only.
        label->SetText(word);
        // A null font brings back the default one, which picks a face for each script.
        label->SetFont(nullptr);
        w.Frames(1);
        auto alone = w.Shot();
        label->SetFont(dejavuOnly);
        w.Frames(1);
        auto tofu = w.Shot();
        // Confirms that the second picture really shows missing glyphs; otherwise the comparison
        // below would prove nothing.
        EXPECT_GT(label->lastBlock().missingGlyphs, 0) << word << " should be missing from DejaVu Sans";
        label->SetFont(nullptr);
        Region r = RegionOf(*label, label->lastBlock().boxes.front());
        // Both patterns use the same region, so index i is the same screen pixel in the two
        // screenshots.
        std::vector<bool> a = Ink(alone.get(), r), t = Ink(tofu.get(), r);
        int ink = 0, differ = 0;
        for (size_t i = 0; i < a.size() && i < t.size(); ++i) {
            ink += a[i];
            // Counts pixels lit in just one of the pictures, whichever it is. With 300 pixels of
            // ink, more than 100 must differ.
            differ += a[i] != t[i];
        }
        EXPECT_GT(ink, 40) << word << " has no ink";
        EXPECT_GT(differ, ink / 3) << word << " looks like the empty boxes";
        int realInkCount = 0;
        // This ink was taken from the first screenshot, before the loop began to change the label.
        for (bool b : realInk[word]) realInkCount += b;
        EXPECT_GT(realInkCount, 40) << word << " has no ink in the mixed label";
    }
}

// Watches the rasterisation counter while the label is redrawn unchanged, faded, given new text
// and recoloured. The counter is shared by all labels, so only its difference from a base value
// means anything.
TEST(TextDrawing, AnUnchangedLabelIsRasterisedOnce) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "label", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]},
            {"type": "Text", "text": "Gold <color=#FFB324>120</color>", "fontSize": 24}]}]})");
    auto* label = engine::Find(canvas, "label")->GetComponent<engine::ui::Text>();
    w.Frames(1);
    // Draws once before the base value is read, so the label's first rasterisation is not counted.
    w.presentation().renderer().DrawFrame();
    uint64_t base = engine::render::TextLayout::Rasterisations();
    for (int i = 0; i < 5; ++i) {
        w.Frames(1);
        w.presentation().renderer().DrawFrame();
    }
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), base);
    // A fade (alpha) costs nothing; new text or a new colour is rasterised once.
    label->SetColor({1, 1, 1, 0.5f});
    w.presentation().renderer().DrawFrame();
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), base);
    label->SetText("Gold 121");
    w.presentation().renderer().DrawFrame();
    // The second draw must reuse the bitmap of the first, so the two together add one
    // rasterisation.
    w.presentation().renderer().DrawFrame();
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), base + 1);
    // Alpha stays at 0.5, so the change from white to red alone accounts for the new
    // rasterisation.
    label->SetColor({1, 0, 0, 0.5f});
    w.presentation().renderer().DrawFrame();
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), base + 2);
    EXPECT_EQ(label->visibleText(), "Gold 121");
}

TEST(TextDrawing, LabelsShowingTheSameTextShareOneRasterisation) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "a", "components": [{"type": "RectTransform", "sizeDelta": [160, 60], "anchoredPosition": [0, 200]},
            {"type": "Text", "text": "1287", "fontSize": 30}]},
        {"name": "b", "components": [{"type": "RectTransform", "sizeDelta": [160, 60], "anchoredPosition": [0, -200]},
            {"type": "Text", "text": "1287", "fontSize": 30}]},
        {"name": "c", "components": [{"type": "RectTransform", "sizeDelta": [160, 60]},
            {"type": "Text", "text": "1287", "fontSize": 31}]}]})");
    auto text = [&](const char* name) {
        return engine::Find(canvas, name)->GetComponent<engine::ui::Text>();
    };
    w.Frames(1);
    // Read after the frame but before the screenshot. The two rasterisations expected below rely
    // on the bitmaps being made when the labels are drawn, not when the frame runs.
    uint64_t base = engine::render::TextLayout::Rasterisations();
    auto shot = w.Shot();
    // The two labels of one size share a bitmap; the third size is its own.
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), base + 2);
    // Without this, two null bitmaps would pass as a shared one.
    ASSERT_TRUE(text("a")->lastBlock().bitmap);
    EXPECT_EQ(text("a")->lastBlock().bitmap, text("b")->lastBlock().bitmap);
    EXPECT_NE(text("a")->lastBlock().bitmap, text("c")->lastBlock().bitmap);
    // Both show it: the same ink at their two places.
    auto inkAt = [&](int y0) {
        // The window is the label's own 160 × 60 rectangle: the canvas centre is at x = 270, so it
        // runs from 190 to 349, and 30 rows to each side of y0.
        int ink = 0;
        for (int y = y0 - 30; y < y0 + 30; ++y)
            for (int x = 190; x < 350; ++x) ink += Lit(UiWorld::Pixel(shot.get(), x, y));
        return ink;
    };
    EXPECT_GT(inkAt(480 + 200), 40);
    // The labels sit 200 above and below the centre row 480. Their windows, 650 to 709 and 250 to
    // 309, stay clear of the third label in the middle.
    EXPECT_EQ(inkAt(480 + 200), inkAt(480 - 200));
    // A label that changes to a text shown elsewhere takes the known bitmap.
    text("c")->SetFontSize(30);
    w.presentation().renderer().DrawFrame();
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), base + 2);
    EXPECT_EQ(text("c")->lastBlock().bitmap, text("a")->lastBlock().bitmap);
}

// A label drawn once and then changed draws what a label made with the new setting draws
// (the two share the rasterisation of equal settings).
struct LabelChange {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. The same
    // change is applied to both labels of the test.
    void (*apply)(engine::ui::Text&);
};

class LabelChanged : public ::testing::TestWithParam<LabelChange> {};

// One label gets the setting before its first draw, the other after it. Equal settings share one
// bitmap, so comparing the pointers is enough to show that the changed label did not keep its old
// picture. The text has two lines because line spacing would not show on one.
TEST_P(LabelChanged, DrawsThePictureOfItsNewSettings) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "changed", "components": [{"type": "RectTransform", "sizeDelta": [300, 120], "anchoredPosition": [0, 200]},
            {"type": "Text", "text": "Wave\n1287", "fontSize": 30}]},
        {"name": "made", "components": [{"type": "RectTransform", "sizeDelta": [300, 120], "anchoredPosition": [0, -200]},
            {"type": "Text", "text": "Wave\n1287", "fontSize": 30}]}]})");
    auto* changed = engine::Find(canvas, "changed")->GetComponent<engine::ui::Text>();
    auto* made = engine::Find(canvas, "made")->GetComponent<engine::ui::Text>();
    GetParam().apply(*made);
    w.Frames(1);
    w.presentation().renderer().DrawFrame();
    ASSERT_TRUE(changed->lastBlock().bitmap);
    // Has to be checked before the second label is changed: a setting that left the bitmap alone
    // would make the final comparison pass without any redraw.
    ASSERT_NE(changed->lastBlock().bitmap, made->lastBlock().bitmap) << "the setting changes the picture";
    GetParam().apply(*changed);
    w.presentation().renderer().DrawFrame();
    EXPECT_EQ(changed->lastBlock().bitmap, made->lastBlock().bitmap);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LabelChanged,
    ::testing::Values(LabelChange{"FontSize", [](engine::ui::Text& label) { label.SetFontSize(24); }},
                      LabelChange{"Bold",
                                  [](engine::ui::Text& label) {
                                      label.SetFontStyle(engine::ui::Text::FontStyle::Bold);
                                  }},
                      LabelChange{"Colour",
                                  [](engine::ui::Text& label) {
                                      // Changes the colour itself and not just its alpha, since a
                                      // fade reuses the bitmap and would fail the check that the
                                      // pictures differ.
                                      label.SetColor({1, 0.2f, 0.2f, 1});
                                  }},
                      LabelChange{"LineSpacing", [](engine::ui::Text& label) { label.SetLineSpacing(2); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Uses one hex colour and one named colour, on full block characters, which fill their cells, so
// the centre of each box is solid ink.
TEST(TextDrawing, ColourTagsColourTheirRun) {
    UiWorld w;
    GameObject& canvas = w.Load(R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]}, {"type": "Image", "color": "#000000"}]},
        {"name": "label", "components": [{"type": "RectTransform", "sizeDelta": [500, 120]},
            {"type": "Text", "text": "<color=#FF0000>███</color><color=blue>███</color>", "fontSize": 60}]}]})");
    w.Frames(1);
    auto shot = w.Shot();
    auto* label = engine::Find(canvas, "label")->GetComponent<engine::ui::Text>();
    // Each colour run must be a box of its own, in text order; the lookups by index below depend
    // on it.
    ASSERT_EQ(label->lastBlock().boxes.size(), 2u);
    auto centreOf = [&](const engine::render::TextBox& b) {
        Region r = RegionOf(*label, b);
        return UiWorld::Pixel(shot.get(), (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    };
    Rgb red = centreOf(label->lastBlock().boxes[0]), blue = centreOf(label->lastBlock().boxes[1]);
    // The weak channel is checked as well as the strong one, so white text from ignored tags would
    // fail.
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.b, 60);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r, 60);
}

}  // namespace
