#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// HTTP dates, as servers send them in the "date" header: the preferred form
// "Sun, 06 Nov 1994 08:49:37 GMT" and the two obsolete ones, "Sunday, 06-Nov-94 08:49:37 GMT"
// and "Sun Nov  6 08:49:37 1994" (always UTC). Instants are milliseconds since 1970 UTC.
namespace engine::HttpDate {

// The instant of an HTTP date in any of the three forms; names of days and months and "GMT"
// in any letter case, white space around the text ignored. The weekday is not checked
// against the date. A two-digit year is taken as the year with those last digits that lies
// within 50 years of `referenceUtcMs`. Answers nothing, with the reason in `error`, for any
// other text or an impossible date.
std::optional<int64_t> Parse(std::string_view text, int64_t referenceUtcMs, std::string* error = nullptr);
// The same, with the device clock's now as the reference for two-digit years.
std::optional<int64_t> Parse(std::string_view text, std::string* error = nullptr);

// The preferred form of an instant (whole seconds; milliseconds are dropped).
std::string Format(int64_t utcMs);

}  // namespace engine::HttpDate
