#pragma once

#include <string>

#include "backend/zavod.h"
#include "engine/Task.h"

// The sign-in's side of the backend session: the login type as the sign-in record and the
// device settings keep it. The client itself (backend/zavod.h) knows neither the sign-in
// components nor the sign-in record.
namespace qm::zavod {

// Last step of a completed sign-in: stores the login type (in the session and in the sign-in
// record, which the caller saves next) and marks the client initialised.
engine::Task<void> Set_login(std::string login_type);
std::string account_type();  // the device's account type setting, unchanged

}  // namespace qm::zavod
