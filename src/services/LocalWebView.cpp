/*
 * Show opens a view, checks its address, queues the loading events and runs the page, which asks
 * the account picker for an outcome. That outcome either closes the view or becomes an address
 * that Navigate matches against the request's custom schemes. Events leave through Emit, which
 * ties each to the view current at that moment, while the view's id and open flag keep late picker
 * answers away from a closed or replaced page.
 */
#include "services/LocalWebView.h"

#include <algorithm>

#include "services/LocalIdentity.h"
#include "services/Url.h"

namespace services {

void LocalWebView::Emit(WebViewEvent type, std::string data, std::string error) {
    // Each event goes to the view it belongs to, even when another view opened meanwhile.
    std::shared_ptr<View> view = view_;
    // The captured pointer keeps the callback alive after view_ is replaced. The open flag is not
    // tested here, so events queued before a close, and Closed itself, still arrive.
    delivery_.Post([view, type, data = std::move(data), error = std::move(error)] {
        if (view && view->callback) view->callback(type, data, error);
    });
}

void LocalWebView::Show(const WebViewRequest& request, WebViewCallback callback) {
    // Closing comes before view_ is replaced, so that Closed reaches the old page's callback.
    if (isShown()) Close();
    lastRequest_ = request;
    ++showCount_;
    // The view is made even when opening will fail, because Emit needs its callback to report the
    // error.
    view_ = std::make_shared<View>(View{nextId_++, request, std::move(callback), true});

    if (failNextOpen_) {
        std::string error = std::move(*failNextOpen_);
        failNextOpen_.reset();
        view_->open = false;
        Emit(WebViewEvent::Opened, "", error);
        return;
    }
    url::Parts parts;
    const bool known = url::Parse(request.url, parts) && parts.scheme == "https" && !parts.host.empty() &&
                       (parts.path == kSignInPath || parts.path == kDeletePath);
    if (!known) {
        view_->open = false;
        Emit(WebViewEvent::Opened, "", "The page could not be loaded.");
        return;
    }
    // These are queued before the page runs, so they precede its answer even if the picker answers
    // inside Pick.
    Emit(WebViewEvent::Opened, "", "");
    Emit(WebViewEvent::PageStarted, request.url, "");
    Emit(WebViewEvent::PageLoaded, request.url, "");
    RunPage(view_->id, parts.path == kDeletePath, url::QueryValue(parts, "nonce"));
}

void LocalWebView::Close() {
    if (!isShown()) return;
    // Clearing the flag first makes a repeated Close do nothing, so a view gets one Closed event
    // from here.
    view_->open = false;
    Emit(WebViewEvent::Closed, "", "");
}

void LocalWebView::Inject(WebViewEvent type, std::string data, std::string error) {
    if (isShown()) Emit(type, std::move(data), std::move(error));
}

void LocalWebView::Navigate(int viewId, const std::string& address) {
    if (!view_ || view_->id != viewId || !view_->open) return;
    url::Parts parts;
    url::Parse(address, parts);
    const auto& schemes = view_->request.customSchemes;
    // Either way the view stays open; a followed address does not close it.
    if (std::find(schemes.begin(), schemes.end(), parts.scheme) != schemes.end())
        Emit(WebViewEvent::Scheme, address, "");
    else
        Emit(WebViewEvent::PageError, "", "The page navigated to an address the view cannot follow.");
}

void LocalWebView::RunPage(int viewId, bool deletion, std::string nonceClaim) {
    PickRequest request{"apple", deletion ? "delete" : "sign_in", identity_.PickAccountsOf("apple")};
    // The weak pointer expires with this object, so a late answer returns before it touches any
    // member.
    std::weak_ptr<bool> alive = alive_;
    // The flag is shared because copies of the callback must agree on it; only the first answer
    // counts.
    auto answered = std::make_shared<bool>(false);
    identity_.picker().Pick(request, [this, alive, answered, viewId, deletion,
                                      nonceClaim = std::move(nonceClaim)](const PickOutcome& outcome) {
        if (alive.expired() || *answered) return;
        *answered = true;
        // If the player closed page 1 and opened page 2, an answer for page 1 stops here.
        if (!view_ || view_->id != viewId || !view_->open) return;  // closed meanwhile
        const std::string base(kAnswerAddress);
        if (outcome.kind == PickOutcome::Kind::Cancel) {
            Close();
            return;
        }
        // A null account stands for a faulted pick as well as an email the lookup does not find.
        const TestAccount* account = outcome.kind == PickOutcome::Kind::Complete
                                         ? identity_.FindTestAccount("apple", outcome.email)
                                         : nullptr;
        if (!deletion) {
            if (!account) {
                Emit(WebViewEvent::PageError, "",
                     outcome.error.empty() ? "The sign-in failed." : outcome.error);
                Close();
                return;
            }
            auto user = identity_.UserOf(*account, true);
            // A missing user yields an empty token, so the check below also guards the use of
            // user->uid in the address.
            std::string token = user ? identity_.IssueProviderToken(*account, nonceClaim) : std::string();
            if (token.empty()) {
                Emit(WebViewEvent::PageError, "", "The sign-in service is not available.");
                Close();
                return;
            }
            Navigate(viewId, base + "?uid=" + url::Encode(user->uid) + "&idToken=" + url::Encode(token));
            return;
        }
        // Unlike a failed sign-in, a failed deletion is reported through the answer address and
        // leaves the view open.
        if (!account) {
            std::string error = outcome.error.empty() ? "The sign-in failed." : outcome.error;
            Navigate(viewId, base + "?action=delete&status=fail&error=" + url::Encode(error));
            return;
        }
        auto user = identity_.UserOf(*account, false);
        // Without a user no deletion is tried; that case and a refused deletion share one error
        // text.
        if (user && identity_.DeleteUser(user->accountKey))
            Navigate(viewId, base + "?action=delete&status=success");
        else
            Navigate(viewId,
                     base + "?action=delete&status=fail&error=" + url::Encode("This Apple ID has no user."));
    });
}

}  // namespace services
