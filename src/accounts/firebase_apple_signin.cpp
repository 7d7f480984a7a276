/*
 * Turns an Apple ID token, either stored from an earlier sign-in or delivered by a hosted web
 * page, into a backend sign-in. SignIn tries the stored token first and opens the page when there
 * is none, or when a press meets a refused one. Page events pass through OnCallback, which lets
 * one outcome per page through, and an answer carries on in OnWebViewMessage. Both routes meet in
 * FirebaseSignIn, whose Proven result feeds the backend step. Attempts that end before that step
 * go through EndWithoutBackendSignIn.
 */
#include "accounts/firebase_apple_signin.h"

#include <exception>
#include <optional>
#include <utility>

#include "accounts/Dialog_login.h"
#include "accounts/Dialog_login_parts.h"
#include "accounts/firebase_auth.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/device/Device.h"
#include "playerdata/userData.h"
#include "services/LocalWebView.h"
#include "services/Services.h"
#include "services/Url.h"

namespace qm {
namespace {

using firebase_auth::EndWithoutBackendSignIn;
using firebase_auth::RecordEntry;

// Joined directly to the result of URL_FIREBASE_SERVER(), so the leading slash is part of the
// address.
constexpr const char* kSignInPage = "/apple_login/apple_login.html";
constexpr std::string_view kAppleProvider = "apple.com";

const char* EventName(services::WebViewEvent type) {
    switch (type) {
        case services::WebViewEvent::Opened:
            return "OPENED";
        case services::WebViewEvent::PageStarted:
            return "PAGE STARTED";
        case services::WebViewEvent::PageLoaded:
            return "PAGE LOADED";
        case services::WebViewEvent::PageError:
            return "PAGE ERROR";
        case services::WebViewEvent::Scheme:
            return "SCHEME";
        case services::WebViewEvent::Closed:
            return "CLOSED";
    }
    // Reached for a value without a case above. The switch has no default, so a compiler can warn
    // when an enumerator is left out.
    return "OTHER";
}

// The strings are taken by value so that the coroutine holds its own copies while it is suspended.
engine::Task<void> BackendSignIn(std::string uid, std::string proof) {
    engine::Task<void> backend =
        Dialog_login::Process_zavod_login(std::string(zavod::kLoginApple), uid, proof);
    co_await std::move(backend);
}

}  // namespace

std::string firebase_apple_signin::URL_FIREBASE_SERVER() {
    // The text may stand anywhere in the identifier, and the comparison is case-sensitive.
    if (engine::Device::ApplicationId().find("tessaly") != std::string::npos)
        return configs::URL_FIREBASE_SERVER_PARTNER;
    return configs::URL_FIREBASE_SERVER;
}

services::WebViewRequest firebase_apple_signin::PageRequest(std::string url) {
    services::WebViewRequest r;
    r.url = std::move(url);
    r.fullScreen = true;
    r.clearCookies = true;
    r.clearCache = true;
    // The scheme goes in without "://", while OnCallback compares answers with kAnswerPrefix,
    // which has it. The two constants have to change together.
    r.customSchemes = {std::string(kScheme)};
    return r;
}

// Shared with the account deletion's page, so nothing here depends on which page is shown. Neither
// the component nor `this` is captured, which lets the page outlive the component.
void firebase_apple_signin::OpenPage(std::string url, std::function<void(std::string message)> onAnswer,
                                     std::function<void()> onUnanswered) {
    services::Services* s = services::Services::Current();
    if (!s) {
        tool::tshow("WEBVIEW : not available");
        // Here onUnanswered runs before OpenPage returns, so a caller must be ready for it at
        // once.
        if (onUnanswered) onUnanswered();
        return;
    }
    // The event callback shares ownership of the page's state, so successive events see the same
    // flags after this function has returned.
    auto page = std::make_shared<Page>();
    s->webView().Show(PageRequest(std::move(url)),
                      [page, onAnswer = std::move(onAnswer), onUnanswered = std::move(onUnanswered)](
                          services::WebViewEvent type, const std::string& data, const std::string& error) {
                          OnCallback(page, type, data, error, onAnswer, onUnanswered);
                      });
}

void firebase_apple_signin::OnCallback(const std::shared_ptr<Page>& page, services::WebViewEvent type,
                                       const std::string& data, const std::string& error,
                                       const std::function<void(std::string)>& onAnswer,
                                       const std::function<void()>& onUnanswered) {
    if (type == services::WebViewEvent::Scheme) {
        if (page->ended || !error.empty() || data.empty() || data.rfind(kAnswerPrefix, 0) != 0) return;
        // Both flags are set before the handler and Close() run, so a Closed event that follows is
        // not taken for a page left without an answer.
        page->answered = true;
        page->ended = true;
        if (onAnswer) onAnswer(data);
        if (services::Services* s = services::Services::Current()) s->webView().Close();
        return;
    }
    // An Opened event with an error text means that the page did not open; without one it is
    // merely logged below.
    const bool failedToOpen = type == services::WebViewEvent::Opened && !error.empty();
    const bool closedUnanswered = type == services::WebViewEvent::Closed && !page->answered;
    // `ended` keeps the failure to one report. If Opened fails and Closed follows,
    // closedUnanswered is true as well, but the second event falls through to the log line.
    if ((failedToOpen || closedUnanswered) && !page->ended) {
        page->ended = true;
        tool::tshow(std::string("WEBVIEW : ") + (failedToOpen ? "NOT OPENED" : "CLOSED WITHOUT AN ANSWER"));
        if (onUnanswered) onUnanswered();
        return;
    }
    tool::tshow(std::string("WEBVIEW EVENT : ") + EventName(type));
}

engine::Task<void> firebase_apple_signin::SignIn(firebase_auth::Trigger trigger) {
    // Only the presence of the entry counts here: an empty stored string is still tried as a
    // token.
    if (const auto storedToken = RecordEntry(keys::ID_TOKEN_APPLE)) {
        // The component may be gone once the backend sign-in completed: nothing below
        // touches it.
        engine::Task<std::optional<Proven>> credential = FirebaseSignIn(*storedToken);
        const std::optional<Proven> proven = co_await std::move(credential);
        if (proven) {
            engine::Task<void> backend = BackendSignIn(proven->uid, proven->proof);
            co_await std::move(backend);
            co_return;
        }
        tool::tshow("ZAVOD APPLE AUTO SIGN IN FAIL : THE STORED TOKEN IS REFUSED");
        // At start-up the attempt stops here instead of opening a page unasked. A press falls
        // through to OpenPage, just as if no token were stored.
        if (trigger == firebase_auth::Trigger::StartUp) {
            EndWithoutBackendSignIn();
            co_return;
        }
    }
    OpenPage(
        URL_FIREBASE_SERVER() + kSignInPage,
        [](std::string message) { OnWebViewMessage(std::move(message)).Detach(); },
        [] { EndWithoutBackendSignIn(); });
}

engine::Task<void> firebase_apple_signin::OnWebViewMessage(std::string message) {
    services::url::Parts parts;
    if (!services::url::Parse(message, parts)) {
        tool::tshow("APPLE SIGN IN : THE ANSWER IS NO ADDRESS");
        EndWithoutBackendSignIn();
        co_return;
    }
    // The token is the only proof of the answer; the user id comes from the credential step.
    const std::string idToken = services::url::QueryValue(parts, "idToken");
    if (idToken.empty()) {
        tool::tshow("APPLE SIGN IN : THE ANSWER CARRIES NO TOKEN");
        EndWithoutBackendSignIn();
        co_return;
    }
    engine::Task<std::optional<Proven>> credential = FirebaseSignIn(idToken);
    const std::optional<Proven> proven = co_await std::move(credential);
    // FirebaseSignIn has already logged the reason, so only the attempt is ended here.
    if (!proven) {
        EndWithoutBackendSignIn();
        co_return;
    }
    engine::Task<void> backend = BackendSignIn(proven->uid, proven->proof);
    co_await std::move(backend);
}

// The order matters: the service must accept the token before the record is touched, and the
// record is saved before the proof is requested. An empty proof still yields a Proven, so a
// missing proof is not reported as a refused token.
engine::Task<std::optional<firebase_apple_signin::Proven>> firebase_apple_signin::FirebaseSignIn(
    std::string idToken) {
    services::Auth* auth = firebase_auth::Default();
    if (!auth) {
        tool::tshow("FIREBASE APPLE SIGN LOGIN FAIL : Firebase Authentication is not available.");
        co_return std::nullopt;
    }
    engine::Task<services::SignInResult> signIn = firebase_auth::SignInWithCredential(
        *auth, services::OAuthCredential(std::string(kAppleProvider), idToken, ""));
    const services::SignInResult result = co_await std::move(signIn);
    if (!result.ok()) {
        // value_or supplies an empty error when the result carries none, so the log line can be
        // built either way.
        tool::tshow("FIREBASE APPLE SIGN LOGIN FAIL : " +
                    result.error.value_or(services::AuthError{}).message);
        co_return std::nullopt;
    }
    const services::User user = *result.user;
    // Each assignment overwrites the entry of an earlier sign-in, so the four values always
    // describe the same user.
    userData::info_account[std::string(keys::ID_TOKEN_APPLE)] = idToken;
    userData::info_account[std::string(keys::UID_FIREBASE_APPLE)] = user.uid;
    userData::info_account[std::string(keys::DISPLAY_NAME_APPLE)] = user.displayName;
    userData::info_account[std::string(keys::EMAIL_APPLE)] = user.email;
    co_await userData::Save_info_account();
    engine::Task<std::string> proving = firebase_auth::BackendProof(*auth, user);
    const std::string proof = co_await std::move(proving);
    co_return Proven{user.uid, proof};
}

}  // namespace qm
