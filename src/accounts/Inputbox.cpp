/*
 * Handles a text box whose behaviour depends on the `type` given to Init. Typing is mirrored into
 * the placeholder label; the end of an edit is judged for the type "nickname" only. Local tests
 * come first and end in ResetNickName, then Set_nickname asks the backend whether the name is
 * taken, and Put_nickname passes a free one to Dialog_nickname::Commit. isBusy_ and
 * Dialog_nickname::isCommit keep a second edit from starting another round meanwhile.
 */
#include "accounts/Inputbox.h"

#include "accounts/Dialog_nickname.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "core/Toast.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sheets/json.h"

namespace qm {
namespace {

constexpr const char* kNegative = "negative";

engine::ui::Text* LabelAt(engine::GameObject& from, const char* path) {
    engine::GameObject* o = engine::Get(from, path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

std::vector<std::string> Inputbox::BlockedStrings() {
    return {// characters
            "`", "~", "_", "'", "$", "!", "@", "#", "%", "^", "&", "*", "(", ")", "-", "+", "=", "[", "]",
            "{", "}", ":", ";", ",", ".", "/", "?", " ",
            // the name of an account that has none yet
            "unknown",
            // profanity: vulgar and sexual words, insults, Nazism, and forms with digits for letters
            "fuck", "shit", "bitch", "cunt", "dick", "cock", "pussy", "penis", "porn", "sex", "slut", "whore",
            "asshole", "ass", "Ass", "bastard", "idiot", "moron", "retard", "dumbass", "nazi", "hitler",
            "5hit", "sh1t", "b1tch", "d1ck", "c0ck", "pu55y", "p0rn", "s3x", "wh0re", "fuck", "shit", "sex"};
}

// Removes just the two listeners this box added, by their ids; 0 means none is registered.
void Inputbox::Unbind() {
    if (!input) return;
    if (valueChangedId_) input->onValueChanged().RemoveListener(valueChangedId_);
    if (endEditId_) input->onEndEdit().RemoveListener(endEditId_);
    valueChangedId_ = endEditId_ = 0;
}

void Inputbox::Init(std::string t) {
    // Must run while `input` still points to the field that holds the old listeners. Without it a
    // second Init would have each edit handled twice.
    Unbind();
    type = std::move(t);
    input = gameObject().GetComponent<engine::ui::InputField>();
    if (input) {
        input->SetCharacterLimit(kCharacterLimit);
        // Emptied before the listeners are added below, so this change does not reach
        // ValueChanged_ing.
        input->SetText("");
    }
    t_Placeholder = LabelAt(gameObject(), "Placeholder");
    if (engine::ui::Text* label = LabelAt(gameObject(), "t")) label->SetText("");
    if (t_Placeholder) {
        if (type == "referralcode") t_Placeholder->SetText(json::strUI(7013));
        if (type == "nickname") t_Placeholder->SetText(json::strUI(7014));
    }
    if (!input) return;
    engine::Ref<Inputbox> self(this);
    endEditId_ = input->onEndEdit().AddListener([self](std::string str) {
        if (self) self->ValueChanged_complete(str);
    });
    valueChangedId_ = input->onValueChanged().AddListener([self](std::string str) {
        if (self) self->ValueChanged_ing(str);
    });
}

void Inputbox::Reset() {
    if (input) input->SetText("");
    if (t_Placeholder) t_Placeholder->SetText(json::strUI(6020));
}

void Inputbox::Press_block() {
    Toast::Show("Can not edit now", kNegative);
}

void Inputbox::ValueChanged_ing(const std::string& str) {
    if (t_Placeholder) t_Placeholder->SetText(str);
}

void Inputbox::ValueChanged_complete(const std::string& str) {
    if (type != "nickname") return;
    // Covers the name check of this box as well as a commit in progress, which isCommit reports.
    if (isBusy_ || Dialog_nickname::isCommit) {
        Press_block();
        return;
    }
    if (isEmpty(str))
        ResetNickName("empty");
    else if (isSameWithPreviousNick(str))
        ResetNickName("same");
    else if (isContainsBlockedStrs(str))
        ResetNickName("blocked");
    else
        Set_nickname(str);
}

bool Inputbox::isEmpty(const std::string& str) const {
    return str.empty();
}

bool Inputbox::isSameWithPreviousNick(const std::string& str) const {
    return str == zavod::nickname();
}

bool Inputbox::ContainsBlocked(const std::string& str, const std::vector<std::string>& blocked) {
    // A plain substring search in which case counts: "class" is refused because it contains "ass",
    // and "Ass" needs its own entry in the list. An empty entry would match every name.
    for (const std::string& b : blocked)
        if (str.find(b) != std::string::npos) return true;
    return false;
}

bool Inputbox::isContainsBlockedStrs(const std::string& str) const {
    return ContainsBlocked(str, blockedStrs);
}

void Inputbox::ResetNickName(std::string_view reset_type) {
    // The label and the field both return to the current nickname, whatever the reason; a
    // reset_type other than the three below does so without a toast.
    const std::string nickname = zavod::nickname();
    if (t_Placeholder) t_Placeholder->SetText(nickname);
    if (input) input->SetText(nickname);
    if (reset_type == "empty")
        Toast::Show(json::strUI(6019), kNegative);
    else if (reset_type == "same")
        Toast::Show("The same nickname has been entered", kNegative);
    else if (reset_type == "blocked")
        Toast::Show("This nickname is not available. Please enter a different one", kNegative);
}

engine::Task<void> Inputbox::Set_nickname(std::string str) {
    // The box may go while the backend answers: after each wait only the handle is used.
    engine::Ref<Inputbox> self(this);
    // Set before the first wait and cleared after the commit, so it spans the whole round. `str`
    // is taken by value because the caller's reference need not outlive the wait.
    isBusy_ = true;
    engine::Task<bool> check = zavod_nickname::IsDuplicateNickname(str);
    const bool taken = co_await std::move(check);
    if (taken) {
        Toast::Show(json::strUI(4008), kNegative);
    } else if (self) {
        engine::Task<void> put = self->Put_nickname(str);
        co_await std::move(put);
    }
    if (self) self->isBusy_ = false;
}

engine::Task<void> Inputbox::Put_nickname(std::string new_nickname) {
    // ValueChanged_complete has tested this already, but the nickname may have changed during the
    // backend check; an equal name would otherwise go through a needless commit.
    if (new_nickname == zavod::nickname()) co_return;
    engine::Task<void> commit = Dialog_nickname::Commit(new_nickname);
    co_await std::move(commit);
}

}  // namespace qm
