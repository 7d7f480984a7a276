#include "sheets/SheetTable.h"

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"

namespace qm::sheet {
namespace {

// A plain decimal: an optional minus, digits, and a fraction of digits after one ".".
// Answers the digits as one whole number and how many of them follow the point; false
// for any other form, and for more digits than `maxDigits`.
bool PlainDecimal(std::string_view text, bool allowFraction, int maxDigits, bool& negative, uint32_t& digits,
                  int& fraction) {
    size_t i = 0;
    negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    digits = 0;
    fraction = -1;
    int count = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > maxDigits) return false;
            digits = digits * 10 + static_cast<uint32_t>(c - '0');
            if (fraction >= 0) ++fraction;
        } else if (c == '.' && allowFraction && fraction < 0 && count > 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || fraction == 0) return false;
    if (fraction < 0) fraction = 0;
    return true;
}

}  // namespace

int ReadWholeNumber(std::string_view text) {
    bool negative;
    uint32_t digits;
    int fraction;
    // Nine digits always fit an int.
    if (PlainDecimal(text, false, 9, negative, digits, fraction))
        return negative ? -static_cast<int>(digits) : static_cast<int>(digits);
    return tool::ToInt(text);
}

float ReadNumber(std::string_view text) {
    bool negative;
    uint32_t digits;
    int fraction;
    // Up to seven digits and ten places both are exact floats, and a quotient of two floats
    // worked out in double precision and then rounded to float is the correctly rounded
    // float: the value the tool's reading gives.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (PlainDecimal(text, true, 7, negative, digits, fraction) && fraction <= 10) {
        auto value = static_cast<float>(static_cast<double>(digits) / kPowers[fraction]);
        return negative ? -value : value;
    }
    return tool::ToFloat(text);
}

int ReadSheetInt(std::string_view text) {
    return text.empty() ? -1 : ReadWholeNumber(text);
}

float ReadSheetFloat(std::string_view text) {
    // A rate written as a plain decimal and one closing "%".
    if (text.size() > 1 && text.back() == '%' && text.find('%') == text.size() - 1)
        return ReadNumber(text.substr(0, text.size() - 1)) * 0.01f;
    if (text.find('%') != std::string_view::npos) return tool::getSheetValueToFloat(text);
    return text.empty() ? -1 : ReadNumber(text);
}

Columns::Columns(const SheetArray& array, std::span<const Column> columns) : columns_(columns) {
    auto keys = std::make_shared<SheetKeys>();
    ids_.reserve(columns.size());
    slots_.reserve(columns.size());
    for (const auto& c : columns) {
        ids_.push_back(array.Column(c.column));
        slots_.push_back(keys->Add(c.stored));
    }
    keys_ = std::move(keys);
}

void Columns::CopyTyped(const SheetRow& row, sheet_row& out) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string_view* cell = row.Get(ids_[i]);
        std::string_view text = cell ? *cell : std::string_view();
        switch (columns_[i].read) {
            case Read::WholeNumber:
                out.Fill(slots_[i], ReadWholeNumber(text));
                break;
            case Read::Number:
                out.Fill(slots_[i], ReadNumber(text));
                break;
            case Read::SheetInt:
                out.Fill(slots_[i], ReadSheetInt(text));
                break;
            case Read::SheetFloat:
                out.Fill(slots_[i], ReadSheetFloat(text));
                break;
            case Read::Text:
                if (cell) out.Fill(slots_[i], text);
                break;
            case Read::TextWithoutSpaces:
                if (cell) out.Fill(slots_[i], tool::RemoveSpace(text));
                break;
        }
    }
}

void Columns::CopyText(const SheetRow& row, sheet_text_row& out) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string_view* cell = row.Get(ids_[i]);
        if (!cell) continue;
        if (columns_[i].read == Read::TextWithoutSpaces)
            out.Fill(slots_[i], tool::RemoveSpace(*cell));
        else
            out.Fill(slots_[i], *cell);
    }
}

int ParseId(std::string_view text) {
    return ReadWholeNumber(text);
}

std::string RepeatedIdText(int id, bool stops) {
    return fmt::format("repeated id {}; {}", id, stops ? "loading stops" : "row skipped");
}

void LogDuplicated(std::string_view prefix, int id) {
    tool::tshow(fmt::format("{}{}</color>", prefix, id));
}

void Report(bool hasRows, std::string_view complete, std::string_view empty) {
    tool::tshow(hasRows ? complete : empty);
}

namespace {
template <class Row>
const Row* FindIn(const SheetRows<Row>& rows, int id, std::string_view table) {
    auto it = rows.find(id);
    if (it != rows.end()) return &it->second;
    engine::LogError(fmt::format("{}: no row with id {}", table, id));
    return nullptr;
}

const Value* Stored(const sheet_row* row, std::string_view key, std::string_view table) {
    if (!row) return nullptr;
    if (const Value* v = row->Get(key)) return v;
    engine::LogError(fmt::format("{}: a row without \"{}\"", table, key));
    return nullptr;
}
}  // namespace

const sheet_row* Find(const SheetRows<sheet_row>& rows, int id, std::string_view table) {
    return FindIn(rows, id, table);
}
const sheet_text_row* Find(const SheetRows<sheet_text_row>& rows, int id, std::string_view table) {
    return FindIn(rows, id, table);
}

int Int(const sheet_row* row, std::string_view key, std::string_view table) {
    const Value* v = Stored(row, key, table);
    return v ? v->AsInt() : 0;
}

float Float(const sheet_row* row, std::string_view key, std::string_view table) {
    const Value* v = Stored(row, key, table);
    return v ? v->AsFloat() : 0.0f;
}

const std::string* Text(const sheet_row* row, std::string_view key) {
    const Value* v = row ? row->Get(key) : nullptr;
    return v ? &v->AsString() : nullptr;
}

const std::string* Text(const sheet_text_row* row, std::string_view key) {
    return row ? row->Get(key) : nullptr;
}

std::string TextOrEmpty(const sheet_row* row, std::string_view key) {
    const std::string* t = Text(row, key);
    return t ? *t : std::string();
}

std::string TextOrEmpty(const sheet_text_row* row, std::string_view key) {
    const std::string* t = Text(row, key);
    return t ? *t : std::string();
}

std::optional<std::pair<std::string_view, std::string_view>> SplitPair(std::string_view text) {
    size_t cut = text.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(cut + 1);
    return std::make_pair(text.substr(0, cut), rest.substr(0, rest.find('_')));
}

std::optional<std::pair<std::string, std::string>> Pair(const sheet_row* row, std::string_view key,
                                                        std::string_view table, int id) {
    if (!row) return std::nullopt;
    const std::string* cell = Text(row, key);
    auto pair = cell ? SplitPair(*cell) : std::nullopt;
    if (!pair) {
        engine::LogError(fmt::format("{}: row {} has no pair cell \"{}\" (kind_id), it holds {}", table, id,
                                     key, cell ? "\"" + *cell + "\"" : std::string("nothing")));
        return std::nullopt;
    }
    return std::make_pair(std::string(pair->first), std::string(pair->second));
}

int PairId(const sheet_row* row, std::string_view key, std::string_view table, int id) {
    auto pair = Pair(row, key, table, id);
    return pair ? tool::ToInt(pair->second) : -1;
}

std::vector<int> IdList(std::string_view text) {
    std::vector<int> out;
    for (;;) {
        size_t cut = text.find(',');
        out.push_back(tool::ToInt(text.substr(0, cut)));
        if (cut == std::string_view::npos) return out;
        text.remove_prefix(cut + 1);
    }
}

std::vector<std::string> TextList(std::string_view text) {
    std::vector<std::string> out;
    for (;;) {
        size_t cut = text.find(',');
        out.emplace_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return out;
        text.remove_prefix(cut + 1);
    }
}

std::string GradeKey(int grade) {
    return "grade_" + std::to_string(grade);
}

}  // namespace qm::sheet
