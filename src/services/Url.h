#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small URL helpers for the stand-ins' pages and scheme answers: percent-encoding of query
// values and splitting an address into scheme, host, path and query parameters.
namespace services::url {

struct Parts {
    std::string scheme;  // lower case, without "://"
    std::string host;
    std::string path;  // from the first "/" after the host, without the query
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
};

// Splits "scheme://host/path?a=1&b=2"; answers false when there is no "scheme://".
bool Parse(std::string_view address, Parts& out);
// The decoded value of a query parameter, "" when missing.
std::string QueryValue(const Parts& parts, std::string_view name);
// Percent-encodes everything but unreserved characters (RFC 3986).
std::string Encode(std::string_view text);
// Decodes %XX escapes and "+" as a space; a broken escape is kept as written.
std::string Decode(std::string_view text);

}  // namespace services::url
