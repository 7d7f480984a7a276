/*
 * Scans the headers in received order and compares whole names, so "Content" does not match
 * "Content-Length".
 */
#include "engine/net/HttpResponse.h"

#include <strings.h>

namespace engine {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && ::strncasecmp(k.data(), name.data(), name.size()) == 0) return v;
    return std::nullopt;
}

}  // namespace engine
