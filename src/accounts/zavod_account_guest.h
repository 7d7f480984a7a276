#pragma once

#include "backend/zavod.h"
#include "engine/Task.h"

// The backend guest sign-in of this device. Stateless; follows zavod::Call.
namespace qm::zavod_account_guest {

// Signs in to the device's guest account, made on first use; takes the client first when
// zavod::Pre has not run. Answers every value as text and clears zavod::isBan on success; a
// failure holds "ERROR_CODE" (with the answer's values, when it carried any).
engine::Task<TextMap> SignIn();

}  // namespace qm::zavod_account_guest
