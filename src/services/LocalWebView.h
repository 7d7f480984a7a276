#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/Delivery.h"
#include "services/WebView.h"

// The in-app web view stand-in. It knows two pages, the hosted Apple sign-in and deletion
// pages of the identity stand-in, at "/apple_login/apple_login.html" and
// "/apple_login/apple_delete.html" under any https base address (the base is a build
// setting of the game). Each asks the identity's account picker for an Apple test account
// and answers by navigating to "quillmarch://auth?…":
//   sign-in:  uid and idToken of the account's user (idToken bound to the page address's
//             "nonce" parameter when it has one); cancelled: the page closes unanswered;
//             faulted: a page error, then the page closes
//   deletion: action=delete&status=success once the user is deleted; status=fail with an
//             error when it has no user or the picker faulted; cancelled: closes unanswered
// Any other address opens with an error. Events go through its Delivery, in order; tests
// fail the next opening, close the page as the player would, or inject any event.
namespace services {

class LocalIdentity;

class LocalWebView : public WebView {
  public:
    static constexpr std::string_view kSignInPath = "/apple_login/apple_login.html";
    static constexpr std::string_view kDeletePath = "/apple_login/apple_delete.html";
    static constexpr std::string_view kAnswerAddress = "quillmarch://auth";

    LocalWebView(LocalIdentity& identity, double answerDelaySeconds = 0.1)
        : identity_(identity), delivery_(answerDelaySeconds) {}

    void Show(const WebViewRequest& request, WebViewCallback callback) override;
    void Close() override;
    bool isShown() const override { return view_ && view_->open; }

    // The next Show reports Opened with this error and opens nothing.
    void FailNextOpen(std::string error) { failNextOpen_ = std::move(error); }
    // The player closes the open page (a Closed event follows).
    void PlayerClose() { Close(); }
    // Delivers an event of the test's choosing to the open page's callback.
    void Inject(WebViewEvent type, std::string data, std::string error);
    // The request of the last Show, and how many pages were shown.
    const std::optional<WebViewRequest>& lastRequest() const { return lastRequest_; }
    int showCount() const { return showCount_; }
    Delivery& delivery() { return delivery_; }

  private:
    struct View {
        int id;
        WebViewRequest request;
        WebViewCallback callback;
        bool open = true;
    };
    void Emit(WebViewEvent type, std::string data, std::string error);
    void Navigate(int viewId, const std::string& address);
    void RunPage(int viewId, bool deletion, std::string nonceClaim);

    LocalIdentity& identity_;
    Delivery delivery_;
    std::shared_ptr<View> view_;
    std::optional<std::string> failNextOpen_;
    std::optional<WebViewRequest> lastRequest_;
    int nextId_ = 1;
    int showCount_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
