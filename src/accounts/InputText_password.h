#pragma once

#include <string>

#include "accounts/Input_field.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// A password field a scene may carry: up to 30 characters. The entered text is kept in
// strInput only: it is copied into no other label, never logged and never stored.
namespace qm {

class InputText_password : public Input_entry {
  public:
    static constexpr int kCharacterLimit = 30;

    // Binds the field on this object: limit 30 and its end of edit; then Init.
    void Pre();
    // The hint 7000, an empty field and an empty strInput.
    void Init();
};

}  // namespace qm
