#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace qm {

// What the account text fields a scene may carry share: the input field on their own object,
// bound with the field's character limit, its hint label, and the block switch.
class Input_field : public engine::Component {
  public:
    bool isBlock = false;

  protected:
    // Binds the input field on this object with `limit` characters and its hint label (the
    // field's placeholder, when it is a text); false when the object has no input field.
    bool Bind_field(int limit);
    // Every change of the text is shown in the hint label.
    void Hint_follows_typing();

    engine::Ref<engine::ui::InputField> input_;
    engine::Ref<engine::ui::Text> placeholder_;
};

// An entry field of the sign-in forms: the entered text is kept in strInput, and blocking
// makes the field read-only.
class Input_entry : public Input_field {
  public:
    std::string strInput;

    // The field is editable exactly when `b` is false.
    void SetBlock(bool b);
    // Does nothing.
    void Press_block() {}

  protected:
    // The hint `hintTextId`, an empty field (without notifying) and an empty strInput.
    void Clear(int hintTextId);
};

}  // namespace qm
