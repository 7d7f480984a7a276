/*
 * Keeps the text of a password field: Pre clears earlier end-of-edit listeners before adding its
 * own, so repeated calls leave one, and then empties the field.
 */
#include "accounts/InputText_password.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

void InputText_password::Pre() {
    if (!Bind_field(kCharacterLimit)) return;
    input_->onEndEdit().RemoveAllListeners();
    engine::Ref<InputText_password> self(this);
    input_->onEndEdit().AddListener([self](std::string str) {
        if (self) self->strInput = std::move(str);
    });
    Init();
}

void InputText_password::Init() {
    Clear(7000);
}

}  // namespace qm
