#pragma once

#include <string>
#include <string_view>

// Short dates ("d" pattern) of the named cultures the game writes dates in: the 26th of
// December 2026 is 12/26/2026 in "en-US", 26.12.2026 in "de-DE", 2026-12-26 in "ko-KR". "th-TH" counts years
// in the Buddhist era (the year plus 543), as that culture's default calendar does. A culture outside the
// table writes as "en-US".
namespace engine::CultureDate {

// Whether the table knows the culture name (exact, e.g. "pt-BR").
bool Known(std::string_view culture);
// The short date of a calendar day (month 1..12, day 1..31) in that culture.
std::string ShortDate(std::string_view culture, int year, int month, int day);

}  // namespace engine::CultureDate
