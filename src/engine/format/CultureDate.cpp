/*
 * Writes a calendar day by walking a per-culture pattern, in which the length of a run of equal
 * letters is the least number of digits. ShortDate gets its row from Find and pads through Number.
 * The date itself is not checked.
 */
#include "engine/format/CultureDate.h"

#include <array>

namespace engine::CultureDate {
namespace {

// Patterns use y (year), M/MM (month) and d/dd (day); every other character is literal.
struct Entry {
    std::string_view culture;
    std::string_view pattern;
    int yearOffset;
};

// Names are matched exactly, letter case included. The first row is also the fallback Find
// returns, so "en-US" must stay on top.
constexpr std::array<Entry, 13> kTable = {{
    {"en-US", "M/d/yyyy", 0},
    {"es-ES", "dd/MM/yyyy", 0},
    {"fr-FR", "dd/MM/yyyy", 0},
    {"de-DE", "dd.MM.yyyy", 0},
    {"ru-RU", "dd.MM.yyyy", 0},
    {"pt-BR", "dd/MM/yyyy", 0},
    {"th-TH", "d/M/yyyy", 543},
    {"vi-VN", "dd/MM/yyyy", 0},
    {"id-ID", "dd/MM/yyyy", 0},
    {"ko-KR", "yyyy-MM-dd", 0},
    {"zh-CN", "yyyy/M/d", 0},
    {"zh-TW", "yyyy/M/d", 0},
    {"ja-JP", "yyyy/MM/dd", 0},
}};

const Entry& Find(std::string_view culture) {
    for (const Entry& e : kTable)
        if (e.culture == culture) return e;
    return kTable[0];
}

std::string Number(int value, size_t width) {
    std::string s = std::to_string(value);
    // Pads but never cuts: 5 at width 2 is "05", while 12 at width 1 stays "12".
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

}  // namespace

bool Known(std::string_view culture) {
    for (const Entry& e : kTable)
        if (e.culture == culture) return true;
    return false;
}

std::string ShortDate(std::string_view culture, int year, int month, int day) {
    const Entry& e = Find(culture);
    std::string out;
    const std::string_view p = e.pattern;
    // For "th-TH", 5 January 2026 runs through "d/M/yyyy" as 5, "/", 1, "/", then 2026 + 543 at
    // width 4: "5/1/2569".
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        if (c == 'y')
            out += Number(year + e.yearOffset, run);
        else if (c == 'M')
            out += Number(month, run);
        else if (c == 'd')
            out += Number(day, run);
        else
            out.append(run, c);
        i += run;
    }
    return out;
}

}  // namespace engine::CultureDate
