/*
 * Runs the Apple part of an account deletion by opening the hosted deletion page through
 * firebase_apple_signin::OpenPage and sorting its answer. One exact answer starts the backend
 * withdrawal, while every other outcome goes to the failure path. Both continuations are detached,
 * since they start from web-view callbacks.
 */
#include "accounts/firebase_apple_signin_withdrawal.h"

#include <utility>

#include "accounts/Dialog_withdrawal.h"
#include "accounts/firebase_apple_signin.h"
#include "core/tool.h"
#include "services/Url.h"

namespace qm {
namespace {

constexpr const char* kDeletePage = "/apple_login/apple_delete.html";

}  // namespace

engine::Task<void> firebase_apple_signin_withdrawal::ResignIn() {
    // The lambdas capture nothing and call static functions, so the page's outcome does not depend
    // on this component.
    firebase_apple_signin::OpenPage(
        firebase_apple_signin::URL_FIREBASE_SERVER() + kDeletePage,
        [](std::string message) { OnWebViewMessage(std::move(message)); },
        [] { Dialog_withdrawal::Process_withdrawal_fail().Detach(); });
    co_return;
}

void firebase_apple_signin_withdrawal::OnWebViewMessage(std::string message) {
    services::url::Parts parts;
    if (!services::url::Parse(message, parts)) {
        tool::tshow("APPLE WITHDRAWAL : THE ANSWER IS NO ADDRESS");
        Dialog_withdrawal::Process_withdrawal_fail().Detach();
        return;
    }
    const std::string action = services::url::QueryValue(parts, "action");
    const std::string status = services::url::QueryValue(parts, "status");
    // Both values must match exactly. "action=delete&status=success" starts the backend
    // withdrawal; "action=delete" with another status, or none, takes the failure branch below.
    if (action == "delete" && status == "success") {
        Dialog_withdrawal::Process_withdrawal_zavod().Detach();
    } else if (action == "delete") {
        tool::tshow("APPLE WITHDRAWAL FAIL : " + services::url::QueryValue(parts, "error"));
        Dialog_withdrawal::Process_withdrawal_fail().Detach();
    } else {
        tool::tshow("APPLE WITHDRAWAL : UNKNOWN ACTION : " + action);
        Dialog_withdrawal::Process_withdrawal_fail().Detach();
    }
}

}  // namespace qm
