#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A one-line text box. A press on it (while interactable) starts editing with all its text
// selected, so typing replaces it; typed text is appended up to the character limit (in
// UTF-16 units, 0 for none), Backspace removes the selection or the last character, Return
// ends the edit, Escape restores the text from before the edit and ends it, and so does
// selecting anything else. Every change runs onValueChanged with the new text (also when
// code sets the text); each edit ends with exactly one onEndEdit. The text shows in the
// label `textComponent`; the placeholder graphic shows while the text is empty.
namespace engine::ui {

class Text;

class InputField : public Selectable, public ISelectHandler, public IKeyboardHandler, public ICanvasOverlay {
  public:
    const std::string& text() const { return text_; }
    // Cut to the character limit; runs onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    // Also cuts the current text to the new limit (running onValueChanged when it changes).
    void SetCharacterLimit(int limit);
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    bool isFocused() const { return editing_; }

    UiEvent<std::string>& onValueChanged() { return onValueChanged_; }
    UiEvent<std::string>& onEndEdit() { return onEndEdit_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyDown(input::Key key, bool repeat) override;
    void OnTextInput(const std::string& text) override;
    void DrawOverlay(DrawContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

  private:
    void Change(std::string text, bool notify);
    void UpdateLabel();
    std::string Limited(std::string text) const;

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    UiEvent<std::string> onValueChanged_;
    UiEvent<std::string> onEndEdit_;
    bool editing_ = false;
    bool allSelected_ = false;
    std::string textBeforeEdit_;
};

}  // namespace engine::ui
