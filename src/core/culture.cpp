/*
 * Writes dates in the order, padding and separator of a culture. Current turns the device's
 * language code into a culture name; ShortDate passes a name to Find, which picks a row of the
 * fixed pattern table, and joins the three parts as that row says. Find has a row for every name,
 * so formatting needs no error path.
 */
#include "core/culture.h"

#include <fmt/format.h>

#include "engine/device/Device.h"

namespace qm::culture {
namespace {

enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

struct Pattern {
    std::string_view name;
    Order order;
    char separator;
    bool padDay, padMonth;
    // Added to the year before writing: 2026 becomes 2569 with the Thai row.
    int yearOffset;
};

// The short date patterns; the first entry is the invariant culture.
constexpr Pattern kPatterns[] = {
    {"", Order::MonthDayYear, '/', true, true, 0},
    {"en-US", Order::MonthDayYear, '/', false, false, 0},
    {"es-ES", Order::DayMonthYear, '/', true, true, 0},
    {"fr-FR", Order::DayMonthYear, '/', true, true, 0},
    {"de-DE", Order::DayMonthYear, '.', true, true, 0},
    {"ru-RU", Order::DayMonthYear, '.', true, true, 0},
    {"pt-BR", Order::DayMonthYear, '/', true, true, 0},
    {"th-TH", Order::DayMonthYear, '/', false, false, 543},
    {"vi-VN", Order::DayMonthYear, '/', true, true, 0},
    {"id-ID", Order::DayMonthYear, '/', true, true, 0},
    {"ko-KR", Order::YearMonthDay, '-', true, true, 0},
    {"zh-CN", Order::YearMonthDay, '/', false, false, 0},
    {"zh-TW", Order::YearMonthDay, '/', false, false, 0},
    {"ja-JP", Order::YearMonthDay, '/', true, true, 0},
};

// A language without a region ("ko") writes as its culture above ("ko-KR").
const Pattern& Find(std::string_view name) {
    for (const Pattern& p : kPatterns)
        if (p.name == name) return p;
    // Only a name without a region gets here usefully: "en-GB" falls through to the invariant row.
    // The first match wins, so "zh" takes zh-CN because it stands before zh-TW. The '-' test keeps
    // "k" from matching "ko-KR".
    if (!name.empty() && name.find('-') == std::string_view::npos)
        for (const Pattern& p : kPatterns)
            if (p.name.size() > name.size() && p.name.starts_with(name) && p.name[name.size()] == '-')
                return p;
    return kPatterns[0];
}

std::string Part(int value, bool pad) {
    return pad ? fmt::format("{:02}", value) : std::to_string(value);
}

}  // namespace

std::string Current() {
    std::string code = engine::Device::LanguageCode();
    // Cut before the comparison below, so that "C.UTF-8" also counts as "C". With neither mark
    // present the whole code is kept.
    code = code.substr(0, code.find_first_of(".@"));
    if (code == "C" || code == "POSIX") return "";
    for (char& c : code)
        if (c == '_') c = '-';
    return code;
}

std::string ShortDate(DateTime date, std::string_view name) {
    const Pattern& p = Find(name);
    const std::string d = Part(date.day(), p.padDay), m = Part(date.month(), p.padMonth);
    const std::string y = std::to_string(date.year() + p.yearOffset);
    const char s = p.separator;
    switch (p.order) {
        case Order::MonthDayYear:
            return m + s + d + s + y;
        case Order::DayMonthYear:
            return d + s + m + s + y;
        case Order::YearMonthDay:
            break;
    }
    return y + s + m + s + d;
}

}  // namespace qm::culture
