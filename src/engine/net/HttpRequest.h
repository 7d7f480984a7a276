#pragma once

#include <string>
#include <utility>
#include <vector>

// One HTTP request as the game describes it; HttpClient sends it. Addresses may be
// http://, https:// or file:// (a local file answers like a static web server: GET and
// POST give its bytes, HEAD its length in "Content-Length").
namespace engine {

enum class HttpMethod { Get, Head, Post };

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Request headers, sent in this order ("Accept-Encoding", "identity").
    HttpFields headers;
    // POST only: the form, sent URL-encoded as application/x-www-form-urlencoded with the
    // fields in this order.
    HttpFields form;
    // Seconds of real time, from sending until the whole answer is in, after which the
    // request fails; 0: no time-out of its own.
    double timeoutSeconds = 0;
};

}  // namespace engine
