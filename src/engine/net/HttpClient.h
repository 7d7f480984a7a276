#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

// The game's HTTP client: libcurl's multi interface, driven from the main thread by one poll
// per frame (a BeginFrame hook of the runtime). A request returns a Promise that this poll
// completes, never the call that sent it and never another thread, so a step that awaits
// it resumes at the scheduler's point of the frame its answer came in. Redirects are
// followed (to http and https only). Time-outs are counted on the runtime's real clock, so
// a headless run times out on its virtual clock; while requests are in flight, a headless
// frame waits up to one frame time for network activity, so the virtual clock does not run
// ahead of the answers it is waiting for.
//
// Nothing here is logged: addresses and answers may carry tokens, and the caller knows what
// to say. Requests still in flight when the client goes are dropped unanswered; the client
// must go before its runtime.
namespace engine {

class Runtime;

class HttpClient {
  public:
    explicit HttpClient(Runtime& runtime);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the running game (null before it boots and after it ends).
    static HttpClient* Current();

    // Sends the request now; the answer comes from a later poll, in the next frame at the
    // earliest.
    Promise<HttpResponse> Send(HttpRequest request);
    // Send for a GET, a HEAD and a URL-encoded form POST; time-outs in seconds of real time
    // (0: none).
    Promise<HttpResponse> Get(std::string url, double timeoutSeconds = 0, HttpFields headers = {});
    Promise<HttpResponse> Head(std::string url, HttpFields headers = {}, double timeoutSeconds = 0);
    Promise<HttpResponse> PostForm(std::string url, HttpFields form, double timeoutSeconds = 0);

    // Requests sent and not yet answered.
    size_t inFlight() const { return transfers_.size(); }

  private:
    struct Transfer;
    void Poll();
    void Drain();
    void Finish(Transfer& t, int curlCode);

    Runtime& runtime_;
    void* multi_ = nullptr;  // CURLM*
    int hook_ = 0;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL*
};

}  // namespace engine
