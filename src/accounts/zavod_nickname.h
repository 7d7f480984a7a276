#pragma once

#include <string>

#include "engine/Task.h"

// The nickname requests of the signed-in account and the full rename. A nickname is unique at
// the backend and is what the account panel and the leaderboards show. Stateless: the current
// nickname lives in the session record (zavod::nickname). Every request follows zavod::Call;
// failures never raise, they answer the fallback below.
namespace qm::zavod_nickname {

// True when an account bears `nickname`, and also when the check fails, so a failed check
// never lets a name through.
engine::Task<bool> IsDuplicateNickname(std::string nickname);
// Names the signed-in account (refused when another account bears the name). Afterwards
// zavod::nickname is `newNickname` exactly when the backend took it.
engine::Task<void> SetNickname(std::string newNickname);
// The rename with the leaderboards: removes the player's records under the current name,
// puts the new name, posts the scores again and reloads the top lists and the player's own
// records, each awaited in that order. The steps after the put run under whichever name the
// backend left, so a refused name keeps the records under the old one.
engine::Task<void> ChangeNickname(std::string newNickname);
// The backend's nickname of the signed-in account; "" when the request fails.
engine::Task<std::string> GetNickname();

}  // namespace qm::zavod_nickname
