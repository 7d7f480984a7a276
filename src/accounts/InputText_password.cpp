#include "accounts/InputText_password.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

void InputText_password::Pre() {
    input_ = gameObject().GetComponent<engine::ui::InputField>();
    if (!input_) return;
    input_->SetCharacterLimit(kCharacterLimit);
    input_->onEndEdit().RemoveAllListeners();
    engine::Ref<InputText_password> self(this);
    input_->onEndEdit().AddListener([self](std::string str) {
        if (self) self->strInput = std::move(str);
    });
    Init();
}

void InputText_password::Init() {
    if (input_) {
        if (auto* hint = dynamic_cast<engine::ui::Text*>(input_->placeholder()))
            hint->SetText(json::strUI(7000));
        input_->SetTextWithoutNotify("");
    }
    strInput = "";
}

void InputText_password::SetBlock(bool b) {
    isBlock = b;
    if (input_) input_->SetInteractable(!b);
}

}  // namespace qm
