/*
 * Load copies notice rows into a text table and, through its index callback, notes their ids and
 * the largest one. GetItem turns one row into a fresh record, parsing the date text strictly and
 * choosing the notice text by the language key current at the call. GetLastItem relies on the
 * largest id that Load kept. Clear has to run before a reload, since Load only adds to this shared
 * state.
 */
#include "sheets/json_notice.h"

#include <fmt/format.h>

#include "core/DateTime.h"
#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json_language.h"

namespace qm::json_notice {
namespace {

const std::vector<sheet::Column>& NoticeColumns() {
    // Built on the first call and kept, so the language columns are read from json_language once.
    static const std::vector<sheet::Column> columns = [] {
        std::vector<sheet::Column> c = {{"date", "date"}, {"type", "type"}, {"version", "VERSION"}};
        for (const auto& language : json_language::languageColumns()) c.push_back(language);
        return c;
    }();
    return columns;
}

// Reads "yyyy.M.d" exactly: four digits of year, one or two of month and day, a real date.
std::optional<DateTime> ParseDate(std::string_view text) {
    int parts[3] = {0, 0, 0};
    const size_t minDigits[3] = {4, 1, 1}, maxDigits[3] = {4, 2, 2};
    size_t pos = 0;
    for (int p = 0; p < 3; ++p) {
        if (p > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            parts[p] = parts[p] * 10 + (text[pos++] - '0');
        size_t n = pos - start;
        // "2024.1.5" has 4, 1 and 1 digits and passes; "24.1.5" fails at the year.
        if (n < minDigits[p] || n > maxDigits[p]) return std::nullopt;
    }
    // Text after the day, even one space, makes the whole date invalid.
    if (pos != text.size()) return std::nullopt;
    int year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month is already within 1 to 12, which keeps the index inside the array; February 2024 gives
    // 28 + 1 = 29.
    int daysInMonth = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > daysInMonth) return std::nullopt;
    return DateTime::FromParts(year, month, day);
}

}  // namespace

bool Load(SheetArray& rows) {
    sheet::LoadRule rule{.needsUse = false, .stopOnRepeat = true, .duplicatedLine = sheet::kDuplicated};
    auto index = [](int id, const sheet_text_row&, const SheetRow&) {
        // Ids need not ascend: 3, 7, 5 leave last_id at 7 and log two lines.
        if (id > last_id) {
            last_id = id;
            tool::tshow("LAST ID :::::::::: " + std::to_string(id));
        }
        ids.push_back(id);
    };
    return sheet::LoadTable(rows, data, NoticeColumns(), rule, {sheet::LoadReport::Form::Complete, "notice"},
                            sheet::kAdmitAll, index);
}

std::optional<Dict> GetItem(int id) {
    const sheet_text_row* row = sheet::Find(data, id, "json_notice");
    if (!row) return std::nullopt;
    std::string dateText = sheet::TextOrEmpty(row, "date");
    std::optional<DateTime> date = ParseDate(dateText);
    if (!date) {
        engine::LogError(
            fmt::format("json_notice: notice {} has the date \"{}\", not yyyy.M.d", id, dateText));
        return std::nullopt;
    }
    std::string content = sheet::TextOrEmpty(row, json_language::CurrentKey());
    Dict item;
    item.emplace("date", Value(*date));
    item.emplace("content", Value(std::move(content)));
    item.emplace("type", Value(sheet::TextOrEmpty(row, "type")));
    item.emplace("VERSION", Value(tool::ToFloat(sheet::TextOrEmpty(row, "VERSION"))));
    return item;
}

std::optional<Dict> GetLastItem() {
    // With last_id 0 this asks for notice 0, which yields no record unless such a row was loaded.
    return GetItem(last_id);
}

void Clear() {
    data.clear();
    ids.clear();
    last_id = 0;
}

}  // namespace qm::json_notice
