/*
 * Converts the text cells of a sheet row into stored numbers and texts, and reads them back for
 * the tables' accessors. While loading, a Columns resolves each listed column once to a column id,
 * a key slot and a reader, then copies row after row into records that share its key list. The
 * number readers work out short plain decimals themselves and hand every other form to the tool's
 * conversions. The lookups chain from row to cell to decoded value: the step that misses writes
 * the error line, and later steps take a null row silently.
 */
#include "sheets/SheetTable.h"

#include <fmt/format.h>

#include "core/tool.h"
#include "engine/Log.h"
#include "sheets/json.h"

namespace qm::sheet {
namespace {

// A plain decimal: an optional minus, digits, and a fraction of digits after one ".".
struct Decimal {
    bool ok = false;  // false for any other form, and for more digits than asked
    bool negative = false;
    uint32_t digits = 0;  // every digit, as one whole number
    int fraction = 0;     // how many of them follow the point
};

// Accepts only texts short enough that the digits fit without overflow, and leaves `ok` false for
// the rest so that the caller can fall back. With a fraction allowed, "-1.25" gives negative,
// digits 125 and fraction 2. An empty text, a lone "-", ".5" and "5." are all refused.
template <bool AllowFraction, int MaxDigits>
inline Decimal PlainDecimal(std::string_view text) {
    Decimal out;
    const char* p = text.data();
    const char* end = p + text.size();
    out.negative = p < end && *p == '-';
    p += out.negative ? 1 : 0;
    const char* first = p;
    // Longer texts cannot hold few enough digits; the point takes one more character.
    if (p == end || end - first > MaxDigits + (AllowFraction ? 1 : 0)) return out;
    const char* point = nullptr;
    // Cannot overflow: the length test above lets through at most nine characters in the uses
    // here, and 999999999 fits 32 bits.
    uint32_t value = 0;
    for (; p < end; ++p) {
        // Characters below '0' wrap round to large unsigned values, so the single test `d < 10`
        // covers both ends of the range.
        auto d = static_cast<uint32_t>(static_cast<unsigned char>(*p) - '0');
        if (d < 10) {
            value = value * 10 + d;
        } else if (AllowFraction && *p == '.' && !point && p > first) {
            point = p;
        } else {
            return out;
        }
    }
    if (point) {
        if (point == end - 1) return out;  // no digit after the point
        // With a point among them, the characters admitted above hold at most MaxDigits digits, so
        // only the branch without a point has to count again.
        out.fraction = static_cast<int>(end - point - 1);
    } else if (end - first > MaxDigits) {
        return out;
    }
    out.digits = value;
    out.ok = true;
    return out;
}

inline int WholeNumber(std::string_view text) {
    // Nine digits always fit an int.
    if (Decimal d = PlainDecimal<false, 9>(text); d.ok)
        return d.negative ? -static_cast<int>(d.digits) : static_cast<int>(d.digits);
    // Reached by an empty text, a leading "+", spaces, or ten digits and more.
    return tool::ToInt(text);
}

inline float Number(std::string_view text) {
    // Up to seven digits and ten places both are exact floats, and a quotient of two floats
    // worked out in double precision and then rounded to float is the correctly rounded
    // float: the value the tool's reading gives.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    // At least one digit stands before the point, so `fraction` is at most 6 and stays inside
    // kPowers. For "0.25" this divides 25 by 100.
    if (Decimal d = PlainDecimal<true, 7>(text); d.ok) {
        auto value = static_cast<float>(static_cast<double>(d.digits) / kPowers[d.fraction]);
        return d.negative ? -value : value;
    }
    return tool::ToFloat(text);
}

// The empty test comes first because CopyTypedInto passes an absent cell as an empty text, and
// both must give -1 rather than 0.
inline int SheetInt(std::string_view text) {
    return text.empty() ? -1 : WholeNumber(text);
}

inline float SheetFloat(std::string_view text) {
    if (text.empty()) return -1;
    // A rate written as a plain decimal and one closing "%".
    if (text.back() == '%') {
        std::string_view number = text.substr(0, text.size() - 1);
        // "15%" becomes 15 * 0.01f. A bare "%" or a second "%" goes to the tool instead.
        if (!number.empty() && number.find('%') == std::string_view::npos) return Number(number) * 0.01f;
        return tool::getSheetValueToFloat(text);
    }
    if (text.find('%') != std::string_view::npos) return tool::getSheetValueToFloat(text);
    return Number(text);
}

}  // namespace

int ReadWholeNumber(std::string_view text) {
    return WholeNumber(text);
}

float ReadNumber(std::string_view text) {
    return Number(text);
}

int ReadSheetInt(std::string_view text) {
    return SheetInt(text);
}

float ReadSheetFloat(std::string_view text) {
    return SheetFloat(text);
}

Columns::Columns(const SheetArray& array, std::span<const Column> columns) {
    auto keys = std::make_shared<SheetKeys>();
    listed_.reserve(columns.size());
    for (const auto& c : columns) {
        // Add answers the old slot for a stored key listed twice: keys a, b, a give slots 0, 1, 0.
        // That clears `rising_`, since the record's Filler takes each slot once and in rising
        // order.
        uint32_t slot = keys->Add(c.stored);
        if (!listed_.empty() && slot <= listed_.back().slot) rising_ = false;
        // A column that no row of the sheet has gets id -1, which SheetRow::Get answers as absent,
        // so it needs no special case later.
        listed_.push_back({array.Column(c.column), slot, c.read});
    }
    keys_ = std::move(keys);
}

// The four number readers always set a cell, even for an absent column, so a typed record holds
// their default there. The two text readers set nothing for an absent cell, but do store one that
// is present and empty.
template <class Set>
void Columns::CopyTypedInto(const SheetRow& row, Set&& set) const {
    const SheetRow cells = row;  // a copy that the stores into the record cannot alias
    for (const Listed& c : listed_) {
        const std::string_view* cell = cells.Get(c.id);
        std::string_view text = cell ? *cell : std::string_view();
        switch (c.read) {
            case Read::WholeNumber:
                set(c.slot, WholeNumber(text));
                break;
            case Read::Number:
                set(c.slot, Number(text));
                break;
            case Read::SheetInt:
                set(c.slot, SheetInt(text));
                break;
            case Read::SheetFloat:
                set(c.slot, SheetFloat(text));
                break;
            case Read::Text:
                if (cell) set(c.slot, text);
                break;
            case Read::TextWithoutSpaces:
                if (cell) set(c.slot, tool::RemoveSpace(text));
                break;
        }
    }
}

template <class Set>
void Columns::CopyTextInto(const SheetRow& row, Set&& set) const {
    const SheetRow cells = row;
    for (const Listed& c : listed_) {
        const std::string_view* cell = cells.Get(c.id);
        if (!cell) continue;
        if (c.read == Read::TextWithoutSpaces)
            set(c.slot, tool::RemoveSpace(*cell));
        else
            set(c.slot, *cell);
    }
}

// Slots mean something only within their own key list, hence the pointer comparison before the
// unchecked path. The choice is made once per row, and `copy` is compiled for either setter.
template <class V, class Copy>
void Columns::Into(SheetRecord<V>& out, Copy&& copy) const {
    if (rising_ && out.empty() && out.keyList() == keys_.get()) {
        // The filler hands its cell count to the record in its destructor, so the record still
        // reads as empty until this block ends.
        typename SheetRecord<V>::Filler filler(out);
        copy([&](uint32_t slot, auto&& value) { filler.Set(slot, std::forward<decltype(value)>(value)); });
    } else {
        copy([&](uint32_t slot, auto&& value) { out.Fill(slot, std::forward<decltype(value)>(value)); });
    }
}

void Columns::CopyTyped(const SheetRow& row, sheet_row& out) const {
    Into(out, [&](auto&& set) { CopyTypedInto(row, set); });
}

void Columns::CopyText(const SheetRow& row, sheet_text_row& out) const {
    Into(out, [&](auto&& set) { CopyTextInto(row, set); });
}

// LoadRows compares ids as numbers, so "7" and "07" count as the same id.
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

// `hasRows` speaks of the whole table and `loaded` of this load alone: a table filled earlier
// still reports complete when the present array adds no row.
void Report(const LoadReport& report, bool hasRows, size_t loaded) {
    using Form = LoadReport::Form;
    std::string_view name = report.name;
    switch (report.form) {
        case Form::Complete:
        case Form::Counted:
            if (!hasRows)
                tool::tshow(fmt::format("<color=orange>:: error. json {}</color>", name));
            else if (report.form == Form::Complete)
                tool::tshow(fmt::format("! json {} complete", name));
            else
                tool::tshow(fmt::format("json {} complete : {}ea", name, loaded));
            return;
        case Form::LoadComplete:
            tool::tshow(hasRows ? fmt::format("@ JSON {} LOAD COMPLETE", name)
                                : fmt::format("!:: ERROR. JSON {} LOAD FAIL</color>", name));
            return;
    }
}

namespace {
template <class Row>
const Row* FindIn(const SheetRows<Row>& rows, int id, std::string_view table) {
    auto it = rows.find(id);
    if (it != rows.end()) return &it->second;
    engine::LogError(fmt::format("{}: no row with id {}", table, id));
    return nullptr;
}

// A null row was already logged by Find, so it passes without a second line.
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

// A stored 0 and a missing key both answer 0; only the error line tells them apart.
int Int(const sheet_row* row, std::string_view key, std::string_view table) {
    const Value* v = Stored(row, key, table);
    return v ? v->AsInt() : 0;
}

float Float(const sheet_row* row, std::string_view key, std::string_view table) {
    const Value* v = Stored(row, key, table);
    return v ? v->AsFloat() : 0.0f;
}

// Unlike Int and Float, a missing cell writes no error line here; Pair, which needs the cell, logs
// it itself.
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

// "item_12_3" gives "item" and "12". Either piece may be empty, as for "_". Both are views into
// `text`, so Pair copies them into strings before returning.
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
        // The line shows a present cell in quotes and an absent one as the bare word nothing, so
        // an empty cell can be told from a missing one.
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

// Each piece is pushed before the test for a further comma, so the list is never empty: "3,5"
// gives 3 and 5, and "3," still adds a number for the empty last piece.
std::vector<int> IdList(std::string_view text) {
    std::vector<int> out;
    for (;;) {
        size_t cut = text.find(',');
        out.push_back(tool::ToInt(text.substr(0, cut)));
        if (cut == std::string_view::npos) return out;
        text.remove_prefix(cut + 1);
    }
}

// Pieces keep their spaces and empty ones stay: "a,,b" gives three texts.
std::vector<std::string> TextList(std::string_view text) {
    std::vector<std::string> out;
    for (;;) {
        size_t cut = text.find(',');
        out.emplace_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return out;
        text.remove_prefix(cut + 1);
    }
}

// The null test matters because Int would answer 0 for a null row, and 0 would then be looked up
// as a text id. A row that lacks the key does take that path, after Int's error line.
std::string Label(const sheet_row* row, std::string_view key, std::string_view table) {
    return row ? json::strUI(Int(row, key, table)) : "";
}
// Text rows keep the text id as text, so it is converted here; a missing cell is converted as ""
// and not logged.
std::string Label(const sheet_text_row* row, std::string_view key) {
    return row ? json::strUI(tool::ToInt(TextOrEmpty(row, key))) : "";
}
float SheetFloatOf(std::string_view text) {
    return tool::getSheetValueToFloat(text);
}
std::string IncreaseType(std::string_view text) {
    return text.find('%') != std::string_view::npos ? "rate" : "amount";
}

// The grade is not range checked: 7 gives "grade_7", a key that kGradeColumns does not list.
std::string GradeKey(int grade) {
    return "grade_" + std::to_string(grade);
}

}  // namespace qm::sheet
