#include "accounts/InputText_email.h"

#include <regex>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

bool InputText_email::IsAddress(const std::string& str) {
    static const std::regex kAddress(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
    return std::regex_match(str, kAddress);
}

void InputText_email::Pre() {
    input_ = gameObject().GetComponent<engine::ui::InputField>();
    if (!input_) return;
    input_->SetCharacterLimit(kCharacterLimit);
    placeholder_ = dynamic_cast<engine::ui::Text*>(input_->placeholder());
    input_->onValueChanged().RemoveAllListeners();
    input_->onEndEdit().RemoveAllListeners();
    engine::Ref<InputText_email> self(this);
    input_->onValueChanged().AddListener([self](std::string str) {
        if (self && self->placeholder_) self->placeholder_->SetText(str);
    });
    input_->onEndEdit().AddListener([self](std::string str) {
        if (self) self->EndEdit(str);
    });
    Init();
}

void InputText_email::Init() {
    if (placeholder_) placeholder_->SetText(json::strUI(7001));
    if (input_) input_->SetTextWithoutNotify("");
    strInput = "";
}

void InputText_email::SetBlock(bool b) {
    isBlock = b;
    if (input_) input_->SetInteractable(!b);
}

void InputText_email::EndEdit(const std::string& str) {
    if (!str.empty() && IsAddress(str))
        strInput = str;
    else
        Init();
}

}  // namespace qm
