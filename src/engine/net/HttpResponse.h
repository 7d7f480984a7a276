#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The outcome of one HTTP request, delivered once on the main thread.
namespace engine {

struct HttpResponse {
    // The answer arrived whole and (for http and https) its status is below 400.
    bool ok = false;
    // The HTTP status of the final answer; 0 for file:// and when no answer came.
    long status = 0;
    // Why the request failed (connection refused, timed out, "HTTP/1.1 404 Not Found"...);
    // empty on success.
    std::string error;
    std::string body;
    // Headers of the final answer (after redirects), in the order received.
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of the first header of that name, in any letter case; nothing when absent.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine
