#pragma once

#include <string>
#include <string_view>

#include "core/DateTime.h"

// Dates in the short pattern "d" of a named culture ("en-US" writes 3/7/2026, "de-DE"
// 07.03.2026, "ko-KR" 2026-03-07). The game knows the patterns of the cultures it ships in;
// a bare language ("ko") writes as its culture above, any other name as the invariant
// culture's MM/dd/yyyy. The Thai culture counts years in the Buddhist era (543 years ahead),
// as Thai phones show them.
namespace qm::culture {

// The device's current culture as a name ("ko-KR" from the locale "ko_KR.UTF-8"); "" (the
// invariant culture) when the device names none or only "C"/"POSIX".
std::string Current();
// The date part of `date` in the short date pattern of the culture `name`.
std::string ShortDate(DateTime date, std::string_view name);

}  // namespace qm::culture
