#pragma once

#include <functional>
#include <string>
#include <vector>

// The in-app web view as the game calls it: show an address full screen and get the view's
// events through one callback, on the main thread at later frames: opened (with an error
// when the page could not be opened), page started and loaded, page errors, closed, and
// navigations to one of the request's custom schemes, which are reported (with the full
// address as data) instead of followed. Page addresses and scheme answers may carry secrets:
// nothing here logs them.
namespace services {

enum class WebViewEvent { Opened, PageStarted, PageLoaded, PageError, Scheme, Closed };

struct WebViewRequest {
    std::string url;
    bool fullScreen = true;
    bool clearCookies = true;
    bool clearCache = true;
    std::vector<std::string> customSchemes;  // e.g. {"quillmarch"}
};

using WebViewCallback =
    std::function<void(WebViewEvent type, const std::string& data, const std::string& error)>;

class WebView {
  public:
    virtual ~WebView() = default;
    // Opens a view on the address; a view already open is closed first.
    virtual void Show(const WebViewRequest& request, WebViewCallback callback) = 0;
    // Closes the open view; its Closed event follows at a later frame.
    virtual void Close() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace services
