/*
 * Runs a nickname field that renames the account directly. Start binds the field and hooks EndEdit
 * to the end of an edit; EndEdit blocks the field, tests the text locally and then asks the
 * backend, so a name refused locally costs no request. PutBack and SetBlock return the field to a
 * usable state.
 */
#include "accounts/InputText.h"

#include "accounts/Inputbox.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "core/Toast.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {

void InputText::Start() {
    if (!Bind_field(kCharacterLimit)) return;
    if (placeholder_) placeholder_->SetText(zavod::nickname());
    engine::GameObject* parent = gameObject().parent();
    if (engine::GameObject* grand = parent ? parent->parent() : nullptr) {
        leftSec_ = engine::Get(*grand, "desc/t_leftsec");
        blockButton_ = engine::Get(*grand, "btn_block");
    }
    if (leftSec_) leftSec_->SetActive(false);
    Hint_follows_typing();
    // The listener holds a handle instead of `this`, so an event after the component is gone does
    // nothing.
    engine::Ref<InputText> self(this);
    input_->onEndEdit().AddListener([self](std::string str) {
        if (self) self->EndEdit(str);
    });
}

void InputText::SetBlock(bool b) {
    isBlock = b;
    if (blockButton_) blockButton_->SetActive(b);
    if (leftSec_) leftSec_->SetActive(b);
}

void InputText::PutBack() {
    SetBlock(false);
    const std::string nickname = zavod::nickname();
    if (placeholder_) placeholder_->SetText(nickname);
    if (input_) input_->SetText(nickname);
}

engine::Task<void> InputText::EndEdit(std::string str) {
    engine::Ref<InputText> self(this);
    SetBlock(true);
    const char* refusal = nullptr;
    if (str.empty())
        refusal = "No nickname entered";
    else if (str == zavod::nickname())
        refusal = "The same nickname has been entered";
    else if (Inputbox::ContainsBlocked(str, Inputbox::BlockedStrings()))
        refusal = "This nickname is not available. Please enter a different one";
    if (refusal) {
        PutBack();
        Toast::Show(refusal, "negative");
        co_return;
    }
    engine::Task<bool> check = zavod_nickname::IsDuplicateNickname(str);
    if (co_await std::move(check)) {
        Toast::Show(json::strUI(4008), "negative");
        // Only the block is lifted: unlike PutBack, this leaves the typed name in the field for
        // the player to alter.
        if (self) self->SetBlock(false);
        co_return;
    }
    engine::Task<void> change = zavod_nickname::ChangeNickname(str);
    co_await std::move(change);
    if (!self) co_return;
    self->SetBlock(true);
    // Read back from the account instead of using `str`, so the field shows the nickname the
    // account really has after the request.
    const std::string nickname = zavod::nickname();
    if (self->placeholder_) self->placeholder_->SetText(nickname);
    if (self->input_) self->input_->SetText(nickname);
}

}  // namespace qm
