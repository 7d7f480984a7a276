/*
 * Shared parts of the account text fields: Bind_field must succeed before Hint_follows_typing,
 * which uses input_ unchecked, while SetBlock and Clear tolerate an unbound field.
 */
#include "accounts/Input_field.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

bool Input_field::Bind_field(int limit) {
    input_ = gameObject().GetComponent<engine::ui::InputField>();
    if (!input_) return false;
    input_->SetCharacterLimit(limit);
    placeholder_ = dynamic_cast<engine::ui::Text*>(input_->placeholder());
    return true;
}

void Input_field::Hint_follows_typing() {
    engine::Ref<Input_field> self(this);
    input_->onValueChanged().AddListener([self](std::string str) {
        if (self && self->placeholder_) self->placeholder_->SetText(str);
    });
}

void Input_entry::SetBlock(bool b) {
    isBlock = b;
    if (input_) input_->SetInteractable(!b);
}

void Input_entry::Clear(int hintTextId) {
    if (placeholder_) placeholder_->SetText(json::strUI(hintTextId));
    // A notified change would run the Hint_follows_typing listener and overwrite the hint just set
    // with an empty text.
    if (input_) input_->SetTextWithoutNotify("");
    strInput = "";
}

}  // namespace qm
