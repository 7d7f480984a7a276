// Input fields: the character limit, editing keys and the end-of-edit event.
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::input::InputEvent;
using engine::input::Key;
using uitest::UiWorld;

// The field and "elsewhere" are 80 high with anchored positions 300 apart, so a press at the
// centre of one cannot land on the other. "t" shows the typed text, and the limit of 5 holds
// unless a test sets another.
const char* kField = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "field", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [400, 80]},
        {"type": "Image"}, {"type": "InputField", "characterLimit": 5}],
     "children": [
        {"name": "t", "components": [{"type": "Text"}]},
        {"name": "Placeholder", "components": [{"type": "Text", "text": "name"}]}]},
    {"name": "elsewhere", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 80]}, {"type": "Image"}]}]})";

// A world with one input field whose two events are recorded in order, so the tests can compare
// whole histories and notice an event that fires twice.
struct Field {
    std::vector<std::string> changes, ends;  // outlive the world, whose teardown may still end an edit
    UiWorld w;
    GameObject* canvas;
    engine::ui::InputField* field;

    // The listeners are added before the first frame, and that frame lays the field out so that a
    // click can hit it.
    Field() {
        canvas = &w.Load(kField);
        field = engine::Find(*canvas, "field")->GetComponent<engine::ui::InputField>();
        field->onValueChanged().AddListener([this](std::string s) { changes.push_back(s); });
        field->onEndEdit().AddListener([this](std::string s) { ends.push_back(s); });
        w.Frames(1);
    }
    // A real click at the field's centre, taking two frames; whether it gives focus is left to the
    // field.
    void Focus() { w.Click(UiWorld::Centre(field->gameObject())); }
    // Sends the whole string as one event in one frame, so an accepted call adds one entry to
    // changes.
    void Type(const std::string& s) {
        w.Push(InputEvent::Typed(s));
        w.Frames(1);
    }
    // Inside this struct the method's name hides the alias Key, which is why the parameter spells
    // out the full type. Press and release go into the same frame.
    void Key(engine::input::Key k) {
        w.Push(InputEvent::KeyPress(k));
        w.Push(InputEvent::KeyRelease(k));
        w.Frames(1);
    }
    std::string Label() { return engine::Find(*canvas, "field/t")->GetComponent<engine::ui::Text>()->text(); }
};

TEST(InputField, KeepsAtMostItsLimitAndEndsTheEditOnce) {
    Field f;
    f.Focus();
    ASSERT_TRUE(f.field->isFocused());
    f.Type("abc");
    // Three of the five places are taken, so only "de" fits and the rest of the event is dropped.
    f.Type("defgh");
    EXPECT_EQ(f.field->text(), "abcde");
    EXPECT_EQ(f.Label(), "abcde");
    // Listeners get the text after the cut, never the eight characters that were offered.
    EXPECT_EQ(f.changes, (std::vector<std::string>{"abc", "abcde"}));
    f.Key(Key::Return);
    EXPECT_FALSE(f.field->isFocused());
    // A press elsewhere after the edit ended must not end it a second time.
    f.w.Click(UiWorld::Centre(*engine::Find(*f.canvas, "elsewhere")));
    EXPECT_EQ(f.ends, (std::vector<std::string>{"abcde"}));
}

TEST(InputField, APressElsewhereEndsTheEditOnce) {
    Field f;
    f.Focus();
    f.Type("hi");
    f.w.Click(UiWorld::Centre(*engine::Find(*f.canvas, "elsewhere")));
    // No edit is open any more, so this press must add nothing to ends.
    f.w.Click(UiWorld::Centre(*engine::Find(*f.canvas, "elsewhere")));
    EXPECT_EQ(f.ends, (std::vector<std::string>{"hi"}));
    // Pressing an object that is only an image also takes the selection away from the field.
    EXPECT_EQ(f.w.presentation().events().selected(), nullptr);
}

TEST(InputField, TheLimitCountsUtf16Units) {
    struct Case {
        const char* typed;
        int limit;
        const char* kept;
    };
    // In the third case "ab" uses two units and the emoji would bring it to four, over the limit
    // of 3. It is dropped whole, not split into half a surrogate pair, and the "c" behind it does
    // not slip into the free unit.
    const Case cases[] = {
        {"한국어닉네임", 5, "한국어닉네"},  // one unit each
        {"ab😀cd", 4, "ab😀"},                // the emoji takes two
        {"ab😀cd", 3, "ab"},                 // and does not fit in one
        {"plain", 0, "plain"},              // 0: no limit
    };
    for (const Case& c : cases) {
        // A new world for each case, so no text or focus carries over.
        Field f;
        f.field->SetCharacterLimit(c.limit);
        f.Focus();
        f.Type(c.typed);
        EXPECT_EQ(f.field->text(), c.kept) << c.typed << " limit " << c.limit;
    }
}

TEST(InputField, FocusSelectsAllSoTypingReplacesAndEscapeRestores) {
    Field f;
    // Set before the focus, because the text at that moment is what gets selected and what Escape
    // brings back.
    f.field->SetText("old");
    f.Focus();
    f.Type("x");
    EXPECT_EQ(f.field->text(), "x");
    // Typing replaced the selection with "x" and left nothing selected, so this removes that one
    // character.
    f.Key(Key::Backspace);
    EXPECT_EQ(f.field->text(), "");
    f.Type("new");
    f.Key(Key::Escape);
    EXPECT_EQ(f.field->text(), "old");
    // The end event reports the restored text, not the "new" that was given up.
    EXPECT_EQ(f.ends, (std::vector<std::string>{"old"}));
}

TEST(InputField, ThePlaceholderShowsOnlyWhileEmptyAndSetTextIsCut) {
    Field f;
    auto* placeholder = engine::Find(*f.canvas, "field/Placeholder")->GetComponent<engine::ui::Text>();
    EXPECT_TRUE(placeholder->enabled());
    // Text set from code obeys the same limit as typing: eleven characters become five.
    f.field->SetText("toolongname");
    EXPECT_EQ(f.field->text(), "toolo");
    EXPECT_FALSE(placeholder->enabled());
    f.field->SetText("");
    EXPECT_TRUE(placeholder->enabled());
}

TEST(InputField, ANonInteractableFieldTakesNoText) {
    Field f;
    f.field->SetInteractable(false);
    // The click gives no focus, so the typed text has no receiver and there is no edit to end.
    f.Focus();
    f.Type("abc");
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.field->text(), "");
    EXPECT_TRUE(f.ends.empty());
}

}  // namespace

// The caret stands at the right end of the label as it was last drawn, from the bottom to the top
// of its line, and at the label's upper left corner while it is empty: typed, widened, moved by
// its pivot (the same picture drawn elsewhere), emptied.
TEST(InputField, TheCaretStandsWhereTheDrawnTextEnds) {
    Field f;
    auto* label = engine::Find(*f.canvas, "field/t")->GetComponent<engine::ui::Text>();
    auto* box = label->gameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(box, nullptr);
    f.Focus();
    // Draws first, because the block and the caret are compared as they were last drawn. A failed
    // ASSERT leaves only this lambda, and the test goes on to its next step.
    auto expectAtTheEnd = [&](const char* step) {
        f.w.Shot();  // drawn
        ASSERT_FALSE(label->lastBlock().boxes.empty()) << step;
        const engine::render::Rect drawn = label->blockRect();
        EXPECT_FLOAT_EQ(label->caretBottom().x, drawn.xMax()) << step;
        EXPECT_FLOAT_EQ(label->caretBottom().y + label->caretHeight(), drawn.yMax()) << step;
        EXPECT_GT(label->caretHeight(), 0) << step;
    };
    // Far to the left of any label, so the first letter passes the comparison too.
    float lastX = -1e9f;
    // Four letters in all, within the limit of 5, so none is cut and the caret moves right at each
    // step.
    for (const char* typed : {"a", "bc", "W"}) {
        f.Type(typed);
        expectAtTheEnd(typed);
        EXPECT_GT(label->caretBottom().x, lastX) << typed;
        lastX = label->caretBottom().x;
    }
    // Widened by 100 about its middle: the label is drawn 50 further left.
    box->SetSizeDelta(box->sizeDelta() + engine::Vec2{100, 0});
    f.w.Frames(1);
    expectAtTheEnd("widened");
    EXPECT_FLOAT_EQ(label->caretBottom().x, lastX - 50);
    // Counted after the widened label was drawn; the pivot step must reuse that picture, so the
    // count may not rise.
    const uint64_t rasters = engine::render::TextLayout::Rasterisations();
    box->SetPivot({0, 0.5f});
    f.w.Frames(1);
    expectAtTheEnd("pivot");
    // The box is now 200 wide. Its left edge lies at minus pivot times width, so going from pivot
    // 0.5 to 0 takes it from -100 to 0, and the text goes 100 to the right with it.
    EXPECT_FLOAT_EQ(label->caretBottom().x, lastX - 50 + 100);
    EXPECT_EQ(engine::render::TextLayout::Rasterisations(), rasters);
    // One press for each of the four letters typed above.
    for (int i = 0; i < 4; ++i) f.Key(Key::Backspace);
    ASSERT_EQ(f.field->text(), "");
    f.w.Shot();
    // Taken after the pivot change; the caret is measured in the same local space as this
    // rectangle.
    const engine::render::Rect r = box->rect();
    EXPECT_FLOAT_EQ(label->caretBottom().x, r.x);
    EXPECT_FLOAT_EQ(label->caretBottom().y + label->caretHeight(), r.yMax());
}
