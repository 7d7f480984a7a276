#pragma once

#include <string>

#include "accounts/Input_field.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// An e-mail field a scene may carry: up to 30 characters, its hint follows the typing, and at
// the end of an edit it keeps an address of the form name@host.domain (no white space, one
// at sign) in strInput; anything else empties the field again.
namespace qm {

// strInput holds the last address the field accepted; "" after Init.
class InputText_email : public Input_entry {
  public:
    static constexpr int kCharacterLimit = 30;

    // Binds the field on this object: limit 30 and the two events; then Init.
    void Pre();
    // The hint 7001, an empty field and an empty strInput.
    void Init();
    // The end of an edit: keeps a well-formed address, otherwise Init.
    void EndEdit(const std::string& str);

    // Whether the whole text matches ^[^@\s]+@[^@\s]+\.[^@\s]+$.
    static bool IsAddress(const std::string& str);
};

}  // namespace qm
