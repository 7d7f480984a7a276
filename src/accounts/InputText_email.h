#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

// An e-mail field a scene may carry: up to 30 characters, its hint follows the typing, and at
// the end of an edit it keeps an address of the form name@host.domain (no white space, one
// at sign) in strInput; anything else empties the field again.
namespace qm {

class InputText_email : public engine::Component {
  public:
    static constexpr int kCharacterLimit = 30;

    bool isBlock = false;
    // The last address the field accepted; "" after Init.
    std::string strInput;

    // Binds the field on this object: limit 30 and the two events; then Init.
    void Pre();
    // The hint 7001, an empty field and an empty strInput.
    void Init();
    // The field is editable exactly when `b` is false.
    void SetBlock(bool b);
    // Does nothing.
    void Press_block() {}
    // The end of an edit: keeps a well-formed address, otherwise Init.
    void EndEdit(const std::string& str);

    // Whether the whole text matches ^[^@\s]+@[^@\s]+\.[^@\s]+$.
    static bool IsAddress(const std::string& str);

  private:
    engine::Ref<engine::ui::InputField> input_;
    engine::Ref<engine::ui::Text> placeholder_;
};

}  // namespace qm
