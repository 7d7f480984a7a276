/*
 * Keeps the text of a one-line box and runs its editing session. Setters, keys and typed text all
 * go through Change, which cuts, compares, stores, refreshes the label and then notifies. OnSelect
 * opens a session and OnDeselect closes it, with editing_ as the guard that keeps onEndEdit to one
 * call per session. DrawOverlay draws the selection or the caret from the label's own
 * measurements.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Painter.h"
#include "engine/render/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Counts code points above 0xFFFF as two units and never splits one: with a limit of 3, two
// letters and an emoji come to 4, so only the letters stay.
std::string InputField::Limited(std::string text) const {
    if (characterLimit_ <= 0) return text;
    std::u32string cps = render::utf8::Decode(text);
    size_t units = 0, keep = 0;
    for (; keep < cps.size(); ++keep) {
        size_t u = cps[keep] > 0xFFFF ? 2 : 1;
        if (units + u > static_cast<size_t>(characterLimit_)) break;
        units += u;
    }
    if (keep == cps.size()) return text;
    return render::utf8::Encode(std::u32string_view(cps).substr(0, keep));
}

void InputField::Change(std::string text, bool notify) {
    text = Limited(std::move(text));
    // Unchanged text stops here without an event, which also ends the recursion when a listener
    // sets the same text again.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string text) {
    allSelected_ = false;
    Change(std::move(text), true);
    // Needed when Change returned early, so that the label and placeholder match the text again.
    UpdateLabel();
}

void InputField::SetTextWithoutNotify(std::string text) {
    allSelected_ = false;
    Change(std::move(text), false);
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Change(text_, true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = Ref<Text>(t);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = Ref<Graphic>(g);
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    auto* es = EventSystem::Current();
    if (es && es->selected() == &gameObject()) es->SetSelected(nullptr);
    // Ends the edit if clearing the selection did not, for instance when there is no current
    // EventSystem.
    if (editing_) OnDeselect();
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    editing_ = true;
    allSelected_ = !text_.empty();
    // Kept so that Escape can put it back.
    textBeforeEdit_ = text_;
}

void InputField::OnDeselect() {
    if (!editing_) return;
    // Cleared before the event, so a listener that causes another deselection hits the guard
    // above.
    editing_ = false;
    allSelected_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnKeyDown(input::Key key, bool) {
    if (!editing_) return;
    using input::Key;
    switch (key) {
        case Key::Backspace: {
            if (allSelected_) {
                allSelected_ = false;
                Change("", true);
                break;
            }
            // Decoding first makes Backspace remove a whole code point, not one byte of a UTF-8
            // sequence.
            std::u32string cps = render::utf8::Decode(text_);
            if (cps.empty()) break;
            cps.pop_back();
            Change(render::utf8::Encode(cps), true);
            break;
        }
        case Key::Return:
        case Key::KeypadEnter:
            if (auto* es = EventSystem::Current()) es->SetSelected(nullptr);
            if (editing_) OnDeselect();
            break;
        case Key::Escape:
            // Restored before the session closes, so onEndEdit receives the old text.
            Change(textBeforeEdit_, true);
            if (auto* es = EventSystem::Current()) es->SetSelected(nullptr);
            if (editing_) OnDeselect();
            break;
        default:
            break;
    }
}

void InputField::OnTextInput(const std::string& typed) {
    if (!editing_) return;
    std::string clean;
    // Drops control characters such as newline and tab, as well as delete. If nothing is left, the
    // selection survives.
    for (char32_t cp : render::utf8::Decode(typed))
        if (cp >= 0x20 && cp != 0x7F) render::utf8::Append(clean, cp);
    if (clean.empty()) return;
    std::string next = allSelected_ ? clean : text_ + clean;
    allSelected_ = false;
    Change(std::move(next), true);
}

void InputField::DrawOverlay(DrawContext& ctx) {
    if (!editing_) return;
    Text* t = textComponent_.Get();
    if (!t || !t->isActiveAndEnabled()) return;
    // The label may sit on another object; its local caret is taken to the screen directly.
    const GameObject& lo = t->gameObject();
    Vec2 b = t->caretBottom();
    float h = t->caretHeight();
    // The highlight replaces the caret while everything is selected.
    if (allSelected_ && !t->lastBlock().boxes.empty()) {
        render::Rect br = t->blockRect();
        Vec2 q[4] = {lo.TransformPoint({br.x, br.y, 0}).xy(), lo.TransformPoint({br.xMax(), br.y, 0}).xy(),
                     lo.TransformPoint({br.xMax(), br.yMax(), 0}).xy(),
                     lo.TransformPoint({br.x, br.yMax(), 0}).xy()};
        ctx.painter.Quad(nullptr, q, {0, 0, 1, 1}, {0.3f, 0.55f, 1.0f, 0.35f * ctx.alpha});
        return;
    }
    // Blinks twice a second on the real clock.
    if (std::fmod(Time::realtimeSinceStartup(), 1.0) >= 0.5) return;
    Vec2 p0 = lo.TransformPoint({b.x, b.y, 0}).xy();
    Vec2 p1 = lo.TransformPoint({b.x, b.y + h, 0}).xy();
    // Two local units wide but at least one pixel, so the caret stays visible at small scales.
    float w = std::max(1.0f, ctx.pixelsPerUnit * 2);
    Vec2 q[4] = {{p0.x, p0.y}, {p0.x + w, p0.y}, {p1.x + w, p1.y}, {p1.x, p1.y}};
    Color c = t->color();
    c.a *= ctx.alpha;
    ctx.painter.Quad(nullptr, q, {0, 0, 1, 1}, c);
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    // Points the copy at its own label and placeholder where these were cloned too. The copy
    // starts outside any edit, without an onEndEdit.
    textComponent_ = map.Map(textComponent_);
    placeholder_ = map.Map(placeholder_);
    onValueChanged_.Remap(map);
    onEndEdit_.Remap(map);
    editing_ = false;
    allSelected_ = false;
}

}  // namespace engine::ui
