#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class InputField;
}  // namespace engine::ui

// A password field a scene may carry: up to 30 characters. The entered text is kept in
// strInput only: it is copied into no other label, never logged and never stored.
namespace qm {

class InputText_password : public engine::Component {
  public:
    static constexpr int kCharacterLimit = 30;

    bool isBlock = false;
    std::string strInput;

    // Binds the field on this object: limit 30 and its end of edit; then Init.
    void Pre();
    // The hint 7000, an empty field and an empty strInput.
    void Init();
    // The field is editable exactly when `b` is false.
    void SetBlock(bool b);
    // Does nothing.
    void Press_block() {}

  private:
    engine::Ref<engine::ui::InputField> input_;
};

}  // namespace qm
