#pragma once

#include <string>
#include <string_view>

// Small helpers for addresses: escaping text for a query or form field, and reading an
// address's scheme.
namespace engine::Url {

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~
// (a space becomes "%20"), as form fields and mailto: subjects need.
std::string Escape(std::string_view text);

// The scheme of an address in lower case ("https" of "HTTPS://x"), or "" when it has none.
std::string Scheme(std::string_view url);

}  // namespace engine::Url
