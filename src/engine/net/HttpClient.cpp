/*
 * Runs HTTP requests on libcurl's multi interface and completes their promises from a per-frame
 * poll. Send builds a Transfer, hands its easy handle to the multi handle and stores it in
 * transfers_, which owns it until it is answered. Poll then answers refused requests, lets curl
 * work, has Drain collect what finished, and last ends what is past its deadline. Each of these
 * paths takes the Transfer out of the map before setting its promise, so a request is answered
 * once.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <mutex>

#include "engine/Runtime.h"
#include "engine/net/Url.h"

namespace engine {
namespace {

// Set by the constructor and cleared by the destructor; it owns nothing.
HttpClient* gCurrent = nullptr;

// The end also loses CR and LF because curl passes header lines with their line ending.
std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

// Keeps one header field from turning into several lines of the request.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// %g drops trailing zeros: 30 gives "30" and 2.5 gives "2.5", where std::to_string would give
// "30.000000".
std::string SecondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

}  // namespace

// The state of one request until it is answered. curl holds raw pointers to this object and to
// errorText, so it stays at one heap address while only its unique_ptr moves.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    Promise<HttpResponse> promise;
    HttpResponse response;
    curl_slist* headers = nullptr;
    // The seconds asked for, kept for the time-out message; the deadline below is derived from it,
    // or is -1 for a request refused in Send.
    double timeout = 0;
    double deadline = 0;  // on the runtime's real clock; 0: none
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, since it refers to the header list that is freed next.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        static_cast<Transfer*>(self)->response.body.append(data, size * count);
        // Any other count would make curl abort the transfer with a write error.
        return size * count;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        if (line.substr(0, 5) == "HTTP/") {
            // A new answer begins (after a redirect or a 100 Continue): its headers count.
            t->statusLine = Trim(line);
            t->response.headers.clear();
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon splits, so a value such as "10:20:30" stays whole. Repeated
            // names stay separate entries, and the blank line that ends the headers has no colon
            // and is skipped.
            t->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }
};

HttpClient::HttpClient(Runtime& runtime) : runtime_(runtime) {
    // curl's global setup runs once per process, however many clients are made one after another.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    assert(multi_ && "curl_multi_init");
    assert(!gCurrent && "one HttpClient at a time");
    gCurrent = this;
    hook_ = runtime_.AddHook(FramePhase::BeginFrame, [this] { Poll(); });
}

HttpClient::~HttpClient() {
    // The hook captures this, so it is removed before anything it uses is torn down. The easy
    // handles then leave the multi handle before they are cleaned up, and the multi handle goes
    // last.
    runtime_.RemoveHook(hook_);
    for (auto& [easy, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (gCurrent == this) gCurrent = nullptr;
}

HttpClient* HttpClient::Current() {
    return gCurrent;
}

Promise<HttpResponse> HttpClient::Get(std::string url, double timeoutSeconds, HttpFields headers) {
    return Send({HttpMethod::Get, std::move(url), std::move(headers), {}, timeoutSeconds});
}

Promise<HttpResponse> HttpClient::Head(std::string url, HttpFields headers, double timeoutSeconds) {
    return Send({HttpMethod::Head, std::move(url), std::move(headers), {}, timeoutSeconds});
}

Promise<HttpResponse> HttpClient::PostForm(std::string url, HttpFields form, double timeoutSeconds) {
    return Send({HttpMethod::Post, std::move(url), {}, std::move(form), timeoutSeconds});
}

Promise<HttpResponse> HttpClient::Send(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    // Taken before t moves into the map; Poll or Drain later sets the value through the Transfer's
    // own promise.
    Promise<HttpResponse> promise = t->promise;
    CURL* easy = curl_easy_init();
    t->easy = easy;
    std::string refusal;
    if (!easy) refusal = "cannot start a request";

    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            refusal = "a request header with a line break or without a name";
            break;
        }
        // curl sends "Name;" as a header with an empty value ("Name:" would remove it).
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }

    if (refusal.empty()) {
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        // Lets Drain get from a finished easy handle back to its Transfer, whose address is also
        // the map key.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        if (request.method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        if (request.method == HttpMethod::Post) {
            std::string body;
            for (const auto& [name, value] : request.form) {
                if (!body.empty()) body += '&';
                body += Url::Escape(name) + "=" + Url::Escape(value);
            }
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
            // the copy is needed because body ends with this block.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK)
            refusal = "cannot queue a request";
    }

    t->timeout = request.timeoutSeconds;
    if (request.timeoutSeconds > 0) t->deadline = runtime_.clock().Now() + request.timeoutSeconds;
    if (!refusal.empty()) {
        // Refused before it went out; still answered from the poll, like every request.
        t->response.error = refusal;
        // The mark for a refusal. Poll looks for exactly this value, and its time-out loop passes
        // over it.
        t->deadline = -1;
    }
    transfers_.emplace(static_cast<void*>(t.get()), std::move(t));
    return promise;
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    HttpResponse& r = t.response;
    if (t.deadline == -1) {
        r.ok = false;  // refused in Send; the error is set
    } else if (curlCode == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        const char* scheme = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_SCHEME, &scheme);
        // A file transfer has no HTTP status, so it reports 0 and counts as ok once curl succeeds.
        // For HTTP, 304 is ok, while 404 is not and takes its status line as the error.
        bool http = !scheme || ::strcasecmp(scheme, "file") != 0;
        r.status = http ? status : 0;
        r.ok = !http || (status > 0 && status < 400);
        if (!r.ok) r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    } else {
        r.ok = false;
        // The status can be nonzero even here, for instance when the connection breaks in the
        // middle of a body.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // errorText is the more specific message, but curl may leave it empty.
        r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
}

void HttpClient::Drain() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        // Read before the handle is removed, because msg cannot be used afterwards.
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, msg->easy_handle);  // invalidates msg
        auto it = transfers_.find(raw);
        if (it == transfers_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        Finish(*t, code);
        t->promise.SetValue(std::move(t->response));
    }
}

void HttpClient::Poll() {
    // Also spares an idle headless run the wait further down.
    if (transfers_.empty()) return;
    CURLM* multi = static_cast<CURLM*>(multi_);

    // Requests refused in Send are answered now.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second->deadline != -1) {
            ++it;
            continue;
        }
        std::unique_ptr<Transfer> t = std::move(it->second);
        // Erasing first keeps the loop's iterator valid whatever the promise sets off; inserting
        // into a std::map does not disturb it either.
        it = transfers_.erase(it);
        if (t->easy) curl_multi_remove_handle(multi, t->easy);
        t->promise.SetValue(std::move(t->response));
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    Drain();
    if (runtime_.headless() && !transfers_.empty()) {
        // One frame in milliseconds: 60 frames per second gives 1000 / 60 = 16. The inner max
        // avoids dividing by zero, and the outer one keeps rates above 1000 from giving a wait of
        // 0.
        int waitMs = std::max(1, 1000 / std::max(1, runtime_.targetFrameRate()));
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        curl_multi_perform(multi, &running);
        Drain();
    }

    // Checked after draining, so an answer that arrives in the same poll as its deadline still
    // wins.
    double now = runtime_.clock().Now();
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& t = *it->second;
        if (t.deadline <= 0 || now < t.deadline) {
            ++it;
            continue;
        }
        std::unique_ptr<Transfer> owned = std::move(it->second);
        it = transfers_.erase(it);
        // Stops the transfer before owned is destroyed at the end of this pass, which cleans up
        // the easy handle.
        curl_multi_remove_handle(multi, owned->easy);
        owned->response = HttpResponse{};  // a part of an answer is no answer
        owned->response.error = "timed out after " + SecondsText(owned->timeout) + " s";
        owned->promise.SetValue(std::move(owned->response));
    }
}

}  // namespace engine
