#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Task.h"

namespace qm {

// The Apple side of the account deletion, on the service host "_system": opens the hosted
// deletion page, on which the player signs in with Apple again and the page deletes that
// authentication user, and hands the page's answer to the account deletion (its backend
// step on success, its failure path otherwise, also when the page closes unanswered). The
// account deletion attaches it on its first Apple attempt; it stays attached. Main thread
// only; page addresses and answers never reach a log line.
class firebase_apple_signin_withdrawal : public engine::Component {
  public:
    // Opens the deletion page; completes once it is requested.
    engine::Task<void> ResignIn();
    // The deletion page's answer: "action" "delete" with "status" "success" goes on with the
    // backend withdrawal; anything else, or an answer that is no address, is a failure.
    static void OnWebViewMessage(std::string message);
};

}  // namespace qm
