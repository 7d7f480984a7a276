#pragma once

#include <string>

#include "backend/zavod.h"
#include "engine/Task.h"

// The backend account requests of a signed-in (or signing-in) device: the linked sign-in of a
// Google or Apple player, the withdrawal of the signed-in account (scheduled or at once) and
// the restore of a withdrawn one. Stateless; every request follows zavod::Call and answers a
// failure as a value. No uid, token or answer value is ever logged.
namespace qm::zavod_account {

// Signs in to the backend account linked to the identity user `uid`, made on first use.
// `idToken` is the identity service's ID token of the sign-in that has just succeeded; the
// backend verifies it. Answers every value of the answer as text; a failure holds
// "ERROR_CODE" (with the answer's values, such as "WithdrawalKey" or "BlockKey").
engine::Task<TextMap> Sign_in(std::string uid, std::string idToken);
// Withdraws the signed-in account: at once for "guest", after a period of 2000 otherwise.
// True when the backend took it.
engine::Task<bool> Withdrawal(std::string type);
// Withdraws the signed-in account at once (period 0). True when the backend took it.
engine::Task<bool> Withdrawal_imediately();
// Restores a withdrawn account by the key its refused sign-in carried. True on success.
engine::Task<bool> WithdrawalRestore(std::string withdrawalKey);

}  // namespace qm::zavod_account
