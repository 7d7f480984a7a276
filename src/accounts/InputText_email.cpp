#include "accounts/InputText_email.h"

#include <string_view>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

// Checked by hand: one at sign with text before it, white space nowhere, and after the at
// sign a dot with at least one character on each side.
bool InputText_email::IsAddress(const std::string& str) {
    if (str.find_first_of(" \t\n\v\f\r") != std::string::npos) return false;
    const size_t at = str.find('@');
    if (at == 0 || at == std::string::npos || str.find('@', at + 1) != std::string::npos) return false;
    const std::string_view domain = std::string_view(str).substr(at + 1);
    if (domain.size() < 3) return false;
    return domain.substr(1, domain.size() - 2).find('.') != std::string_view::npos;
}

void InputText_email::Pre() {
    if (!Bind_field(kCharacterLimit)) return;
    input_->onValueChanged().RemoveAllListeners();
    input_->onEndEdit().RemoveAllListeners();
    Hint_follows_typing();
    engine::Ref<InputText_email> self(this);
    input_->onEndEdit().AddListener([self](std::string str) {
        if (self) self->EndEdit(str);
    });
    Init();
}

void InputText_email::Init() {
    Clear(7001);
}

void InputText_email::EndEdit(const std::string& str) {
    if (!str.empty() && IsAddress(str))
        strInput = str;
    else
        Init();
}

}  // namespace qm
