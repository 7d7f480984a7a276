#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts/firebase_auth.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "services/WebView.h"

namespace qm {

// The Apple sign-in component on the service host "_system". Apple sign-in runs on a page
// hosted with the build's Firebase project, opened in the in-app web view; the page answers
// by navigating to the game's scheme "quillmarch://" with the authentication user id and the
// Apple ID token in the query. The token signs in to the authentication service, and the
// user id of that credential step goes to the backend sign-in (Dialog_login::
// Process_zavod_login), proven by the service's ID token of the user. An answer without a
// token, or whose token the service refuses, signs in nobody and is not stored. A token kept
// from an earlier sign-in makes the sign-in automatic and opens no page; once the service
// refuses it (it expires after an hour), a press on the button opens the page. The authentication
// start-up attaches one instance and a completed Google or Apple sign-in takes it off the
// host, so everything after the page request is static. Main thread only; no token, user
// id, page address, scheme answer, e-mail address or display name reaches a log line.
class firebase_apple_signin : public engine::Component {
  public:
    // The game's scheme that the hosted pages answer with.
    static constexpr std::string_view kScheme = "quillmarch";
    static constexpr std::string_view kAnswerPrefix = "quillmarch://";

    // One opened page: answered once a scheme answer came, ended once its attempt ended.
    struct Page {
        bool answered = false;
        bool ended = false;
    };

    // The base address of the hosted pages: the partner's when the application identifier
    // contains "tessaly", the other one otherwise (both settings).
    static std::string URL_FIREBASE_SERVER();
    // The web-view request for a hosted page: full screen, cookies and cache cleared, the
    // game's scheme reported instead of followed.
    static services::WebViewRequest PageRequest(std::string url);
    // Opens a hosted page; `onAnswer` gets a scheme answer, `onUnanswered` runs when the page
    // could not open or closed without an answer (each at most once per page). Other events
    // only give a debug line.
    static void OpenPage(std::string url, std::function<void(std::string message)> onAnswer,
                         std::function<void()> onUnanswered);
    // One web-view event of an opened page (see OpenPage).
    static void OnCallback(const std::shared_ptr<Page>& page, services::WebViewEvent type,
                           const std::string& data, const std::string& error,
                           const std::function<void(std::string)>& onAnswer,
                           const std::function<void()>& onUnanswered);

    // One attempt: with a stored Apple token, the credential step and the backend sign-in;
    // when the step fails, a start-up's attempt ends (the panel comes back) and a press goes
    // on as without a token. Without one it opens the sign-in page and completes at once (the
    // attempt goes on in OnWebViewMessage).
    engine::Task<void> SignIn(firebase_auth::Trigger trigger);
    // The sign-in page's answer: without an "idToken" the attempt ends and nothing is stored;
    // otherwise the credential step, then the backend sign-in as its user.
    static engine::Task<void> OnWebViewMessage(std::string message);

    // A credential step the authentication service accepted: its user and the service's ID
    // token of that user for the backend ("" when the service gave none, which the backend
    // refuses).
    struct Proven {
        std::string uid;
        std::string proof;
    };
    // The credential step: signs in to the authentication service with the Apple ID token
    // (empty raw nonce) and stores token, user id, display name and e-mail address, saved.
    // Nothing when the step failed (a debug line, the record unchanged).
    static engine::Task<std::optional<Proven>> FirebaseSignIn(std::string idToken);
};

}  // namespace qm
