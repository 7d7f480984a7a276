#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "sheets/SheetReader.h"
#include "sheets/SheetRecord.h"
#include "sheets/sheet_row.h"

// What every table shares, for the tables' own sources: the column lists with their stored
// keys and cell readers, the load report lines, the lookups that log a missing row, and the
// decoders of pair and list cells.
namespace qm::sheet {

// The cell readers of the tables: whole number and number give 0 for an absent, empty or
// malformed cell; sheet integer and sheet float give -1 for an absent or empty one (a sheet
// float with "%" is a rate, its number times 0.01); text copies the cell and text without
// spaces copies it with every space removed, absent staying absent for both. Text rows keep
// every cell as text: they honour only the removal of spaces.
enum class Read { WholeNumber, Number, SheetInt, SheetFloat, Text, TextWithoutSpaces };

struct Column {
    std::string_view column;  // the sheet's column name
    std::string_view stored;  // the key in the row record
    Read read = Read::Text;
};

// A table's column list resolved against one sheet, to copy rows into records. Its stored
// keys become the key list that every record it fills shares.
class Columns {
  public:
    Columns(const SheetArray& array, std::span<const Column> columns);
    // The shared key list of the records (start each record from it).
    const std::shared_ptr<const SheetKeys>& keys() const { return keys_; }
    // Copies every listed column of `row` into `out`, converted by its reader.
    void CopyTyped(const SheetRow& row, sheet_row& out) const;
    // Copies every listed present cell of `row` into `out` as text (absent stays absent).
    void CopyText(const SheetRow& row, sheet_text_row& out) const;

  private:
    struct Listed {
        int id;         // the sheet's column id
        uint32_t slot;  // the key slot in the records
        Read read;
    };
    // Calls `set(slot, value)` for every listed column of `row` that gives a cell.
    template <class Set>
    void CopyTypedInto(const SheetRow& row, Set&& set) const;
    template <class Set>
    void CopyTextInto(const SheetRow& row, Set&& set) const;
    // Runs `copy(set)` with the setter that suits `out`: the record's filler when it is empty
    // and reads this key list, whose listed slots rise; its Fill otherwise.
    template <class V, class Copy>
    void Into(SheetRecord<V>& out, Copy&& copy) const;

    std::vector<Listed> listed_;
    bool rising_ = true;  // every listed slot above the one before (no stored key listed twice)
    std::shared_ptr<const SheetKeys> keys_;
};

// How a table admits its rows: the filter, the row id and what a repeated id does.
struct LoadRule {
    std::string_view idColumn = "id";  // read as a whole number (absent gives 0)
    bool needsId = true;               // loaded only when the id cell is non-empty
    bool needsUse = true;              // loaded only when "use" is non-empty
    bool stopOnRepeat = false;         // a repeated id is a sheet error (else the row is skipped)
    std::string_view duplicatedLine;   // debug line written for a repeated id ("" none)
};

struct LoadResult {
    bool ok = true;     // false: a sheet error stopped the loading at a row
    size_t loaded = 0;  // rows stored
};

// The number readers of the cell readers, giving exactly the tool's conversions (ToInt,
// ToFloat, getSheetValueToInt, getSheetValueToFloat) and working plain decimals out directly.
int ReadWholeNumber(std::string_view text);
float ReadNumber(std::string_view text);
int ReadSheetInt(std::string_view text);
float ReadSheetFloat(std::string_view text);

// A row id cell as a whole number.
int ParseId(std::string_view text);
// The log text of a repeated id: "repeated id N; row skipped" or "...; loading stops".
std::string RepeatedIdText(int id, bool stops);

// The debug line "prefix" + id + "</color>" that a repeated id writes.
void LogDuplicated(std::string_view prefix, int id);
inline constexpr std::string_view kDuplicated = "! ERROR. duplicated ui id : ";

// The load report: `complete` when the table holds rows, `empty` otherwise (debug log).
void Report(bool hasRows, std::string_view complete, std::string_view empty);

// The row of `id`, or null with an error line naming the table and the id.
const sheet_row* Find(const SheetRows<sheet_row>& rows, int id, std::string_view table);
const sheet_text_row* Find(const SheetRows<sheet_text_row>& rows, int id, std::string_view table);

// Stored values of a typed row; null rows answer 0 (their miss is already logged), a key
// the row lacks answers 0 with an error line.
int Int(const sheet_row* row, std::string_view key, std::string_view table);
float Float(const sheet_row* row, std::string_view key, std::string_view table);
// The stored text, or null when the row or the cell is absent.
const std::string* Text(const sheet_row* row, std::string_view key);
const std::string* Text(const sheet_text_row* row, std::string_view key);
// The stored text, or "" when absent.
std::string TextOrEmpty(const sheet_row* row, std::string_view key);
std::string TextOrEmpty(const sheet_text_row* row, std::string_view key);

// A pair cell split at its first "_": the kind and the second piece (pieces after a second
// "_" are dropped); empty when the text has no "_".
std::optional<std::pair<std::string_view, std::string_view>> SplitPair(std::string_view text);
// The id (second piece as a whole number) of a stored pair cell; -1 with an error line when
// the cell is absent or has no "_".
int PairId(const sheet_row* row, std::string_view key, std::string_view table, int id);
// The kind and the second piece of a stored pair cell; empty with an error line otherwise.
std::optional<std::pair<std::string, std::string>> Pair(const sheet_row* row, std::string_view key,
                                                        std::string_view table, int id);

// A list cell split at ",": each piece as a whole number (an empty cell gives [0]).
std::vector<int> IdList(std::string_view text);
// A list cell split at ",", pieces kept as texts (an empty cell gives [""]).
std::vector<std::string> TextList(std::string_view text);

// Loads an array by the common algorithm: rows in order, the rule's filter, the row id, the
// repeated-id test, `admit(index, row, id)` for the table's own required cells (false: a
// sheet error, already logged), the listed columns copied into a new record, then
// `index(id, record, row)` for the table's indexes.
template <class RowT, class Admit, class Index>
LoadResult LoadRows(SheetArray& rows, SheetRows<RowT>& data, std::span<const Column> columnList,
                    const LoadRule& rule, Admit&& admit, Index&& index);

// The admit and index steps of tables that have none.
inline constexpr auto kAdmitAll = [](size_t, const SheetRow&, int) { return true; };
inline constexpr auto kNoIndex = [](int, const auto&, const SheetRow&) {};

// "grade_" + n, the column of a grade's pair cell.
std::string GradeKey(int grade);

// The pair cells "grade_0".."grade_6" as text columns stored under their own names.
inline constexpr Column kGradeColumns[] = {
    {"grade_0", "grade_0", Read::Text}, {"grade_1", "grade_1", Read::Text},
    {"grade_2", "grade_2", Read::Text}, {"grade_3", "grade_3", Read::Text},
    {"grade_4", "grade_4", Read::Text}, {"grade_5", "grade_5", Read::Text},
    {"grade_6", "grade_6", Read::Text},
};
// The grade columns from "grade_" + First to "grade_" + Last.
template <int First, int Last>
inline constexpr auto GradeColumns = [] {
    static_assert(0 <= First && First <= Last && Last <= 6);
    std::array<Column, Last - First + 1> out{};
    for (int g = First; g <= Last; ++g) out[g - First] = kGradeColumns[g];
    return out;
}();

template <class T>
inline constexpr size_t kColumnCount = std::tuple_size_v<T>;
template <size_t N>
inline constexpr size_t kColumnCount<Column[N]> = N;

// One column list of the given lists in their order (the order of a record's keys).
template <class... Lists>
constexpr auto Join(const Lists&... lists) {
    std::array<Column, (kColumnCount<Lists> + ...)> out{};
    size_t at = 0;
    ((std::ranges::copy(lists, out.begin() + at), at += kColumnCount<Lists>), ...);
    return out;
}

// How a table's load is written to the debug log, by the table's name in the line.
struct LoadReport {
    enum class Form {
        Complete,      // "! json NAME complete", or "<color=orange>:: error. json NAME</color>"
        Counted,       // "json NAME complete : Nea" with the rows loaded, or the same error line
        LoadComplete,  // "@ JSON NAME LOAD COMPLETE", or "!:: ERROR. JSON NAME LOAD FAIL</color>"
    };
    Form form;
    std::string_view name;
};
// Writes the report line of a load: its complete line when the table holds rows, else its
// error line.
void Report(const LoadReport& report, bool hasRows, size_t loaded);

// Loads an array by LoadRows and, unless a sheet error stopped it, writes the report; false
// when a sheet error stopped it (then nothing is reported).
template <class RowT, class Admit = std::remove_const_t<decltype(kAdmitAll)>,
          class Index = std::remove_const_t<decltype(kNoIndex)>>
bool LoadTable(SheetArray& rows, SheetRows<RowT>& data, std::span<const Column> columnList,
               const LoadRule& rule, const LoadReport& report, const Admit& admit = kAdmitAll,
               const Index& index = kNoIndex) {
    LoadResult r = LoadRows(rows, data, columnList, rule, admit, index);
    if (!r.ok) return false;
    Report(report, !data.empty(), r.loaded);
    return true;
}

// The text of the text id under `key` ("" for a null row, whose miss is already logged).
std::string Label(const sheet_row* row, std::string_view key, std::string_view table);
std::string Label(const sheet_text_row* row, std::string_view key);
// A text cell as a sheet float: -1 when empty, 0.15 for the text 15%.
float SheetFloatOf(std::string_view text);
// "rate" when the text holds "%", else "amount".
std::string IncreaseType(std::string_view text);

// One table's rows with its name, for the table's accessors by row id: every lookup logs a
// missing row with the table's name and answers like the readers above.
template <class RowT>
class Table {
  public:
    constexpr Table(const SheetRows<RowT>& rows, std::string_view name) : rows_(&rows), name_(name) {}

    const RowT* Row(int id) const { return Find(*rows_, id, name_); }
    std::string_view name() const { return name_; }

    std::string Text(int id, std::string_view key) const { return TextOrEmpty(Row(id), key); }
    std::string Label(int id, std::string_view key) const {
        if constexpr (std::is_same_v<RowT, sheet_row>)
            return sheet::Label(Row(id), key, name_);
        else
            return sheet::Label(Row(id), key);
    }
    float SheetFloat(int id, std::string_view key) const { return SheetFloatOf(Text(id, key)); }
    std::string IncreaseType(int id, std::string_view key) const {
        return sheet::IncreaseType(Text(id, key));
    }

    // Typed rows only: the stored values and pair cells.
    int Int(int id, std::string_view key) const { return sheet::Int(Row(id), key, name_); }
    float Float(int id, std::string_view key) const { return sheet::Float(Row(id), key, name_); }
    int PairId(int id, std::string_view key) const { return sheet::PairId(Row(id), key, name_, id); }
    // The kind of a pair cell; "" with an error line when it cannot be read.
    std::string PairKind(int id, std::string_view key) const {
        auto pair = Pair(Row(id), key, name_, id);
        return pair ? pair->first : "";
    }
    // The second piece of a pair cell as text; "" with an error line when it cannot be read.
    std::string PairValue(int id, std::string_view key) const {
        auto pair = Pair(Row(id), key, name_, id);
        return pair ? pair->second : "";
    }

  private:
    const SheetRows<RowT>* rows_;
    std::string_view name_;
};

template <class RowT, class Admit, class Index>
LoadResult LoadRows(SheetArray& rows, SheetRows<RowT>& data, std::span<const Column> columnList,
                    const LoadRule& rule, Admit&& admit, Index&& index) {
    Columns columns(rows, columnList);
    int idColumn = rows.Column(rule.idColumn);
    int useColumn = rows.Column("use");
    LoadResult result;
    data.reserve(data.size() + rows.size());  // one table of buckets for the whole array
    for (size_t i = 0; i < rows.size(); ++i) {
        const SheetRow& row = rows.Row(i);
        if (rule.needsId && !row.NonEmpty(idColumn)) continue;
        if (rule.needsUse && !row.NonEmpty(useColumn)) continue;
        int id = ParseId(row.TextOrEmpty(idColumn));
        if (data.contains(id)) {
            if (!rule.duplicatedLine.empty()) LogDuplicated(rule.duplicatedLine, id);
            rows.Fault(i, RepeatedIdText(id, rule.stopOnRepeat));
            if (rule.stopOnRepeat) return {false, result.loaded};
            continue;
        }
        if (!admit(i, row, id)) return {false, result.loaded};
        // The record is filled where it is stored: moving a finished record would allocate.
        RowT& record = data.try_emplace(id, columns.keys()).first.value();
        if constexpr (std::is_same_v<RowT, sheet_row>)
            columns.CopyTyped(row, record);
        else
            columns.CopyText(row, record);
        index(id, record, row);
        ++result.loaded;
    }
    return result;
}

}  // namespace qm::sheet
