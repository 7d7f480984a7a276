#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

// The shared text box of the nickname window and the coupon entry, on the object that carries
// the input field. It limits the text to 15 characters and copies every change into its
// placeholder. For the type "nickname" it tests the finished text (not empty, not the current
// nickname, free of blocked strings, not taken on the backend) and hands it to the nickname
// window's commit; other types leave the text to their caller, who reads the label "t".
// One end of edit leads to at most one taken test and one commit: ends of edit while a test
// or a commit runs are refused with the "Can not edit now" toast.
namespace qm {

class Inputbox : public engine::Component {
  public:
    static constexpr int kCharacterLimit = 15;

    std::string type;  // "nickname", "referralcode" or the caller's own ("coupon_code")
    engine::Ref<engine::ui::InputField> input;
    engine::Ref<engine::ui::Text> t_Placeholder;
    std::vector<std::string> blockedStrs = BlockedStrings();

    // The 63 strings a nickname may not contain (ordinal, case-sensitive): 28 characters,
    // "unknown" and 34 words of a profanity list.
    static std::vector<std::string> BlockedStrings();
    // Whether `str` contains any of `blocked` as a substring.
    static bool ContainsBlocked(const std::string& str, const std::vector<std::string>& blocked);

    // Binds the component to the field on its object for `t`: limit 15, field and label "t"
    // emptied, the type's placeholder (7013 referral code, 7014 nickname; others keep theirs),
    // and the field's two events bound (replacing the bindings of an earlier Init).
    void Init(std::string t);
    // Empties the field and shows the hint 6020.
    void Reset();
    // The toast "Can not edit now".
    void Press_block();
    // The field's value-changed event: the placeholder shows `str`.
    void ValueChanged_ing(const std::string& str);
    // The field's end-of-edit event: for "nickname" the first refusal that matches (empty,
    // same as now, blocked) puts the nickname back with its toast, otherwise the taken test
    // runs (Set_nickname, not awaited). Other types do nothing.
    void ValueChanged_complete(const std::string& str);

    bool isEmpty(const std::string& str) const;
    bool isSameWithPreviousNick(const std::string& str) const;
    bool isContainsBlockedStrs(const std::string& str) const;
    // Sets placeholder and field to the current nickname, then shows the toast of `reset_type`
    // ("empty", "same" or "blocked").
    void ResetNickName(std::string_view reset_type);
    // The taken test (a failed check counts as taken: toast 4008, the text stays), then
    // Put_nickname. Ends when the commit, if any, has ended.
    engine::Task<void> Set_nickname(std::string str);
    // Commits the name in the nickname window when it still differs from the current one.
    engine::Task<void> Put_nickname(std::string new_nickname);

    // True while a taken test or a commit started here runs.
    bool isBusy() const { return isBusy_; }

  private:
    void Unbind();

    int valueChangedId_ = 0;
    int endEditId_ = 0;
    bool isBusy_ = false;
};

}  // namespace qm
