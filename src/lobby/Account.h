#pragma once

#include "engine/Statics.h"
#include "lobby/PlainWindow.h"

namespace qm {

// The account window "window/account": a plain lobby panel, hidden on its first use; the
// lobby's bottom menus hide it with every switch.
inline PlainWindow Account("window/account");
inline const engine::StartValues startValues_Account{Account};

}  // namespace qm
