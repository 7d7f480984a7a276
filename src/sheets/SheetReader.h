#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The sheets' own JSON reader, private to the sheet tables. A sheet is one JSON object whose
// members are arrays of rows, each row an object from column name to cell. The reader keeps
// every cell as text, the way the tables read them: a string unchanged, a number as its plain
// decimal text (a fraction or exponent exactly as written), true/false as "True"/"False"; a
// null cell is absent. What does not fit that shape (a row that is not an object, a cell that
// is an object or an array, a member that is not an array) is logged with the sheet, the array
// and the row and then read as absent, so loading goes on.
namespace qm {

// One parsed sheet text. Views into it stay valid for the document's lifetime.
class SheetDocument {
  public:
    struct Cell {
        uint32_t column;
        uint32_t begin;
        uint32_t size;
    };
    struct Row {
        uint32_t firstCell = 0;
        uint32_t cellCount = 0;
    };
    struct Member {
        std::string name;
        bool isArray = true;
        std::vector<Row> rows;
    };

    // Parses `text` of the sheet `sheetKey` ("language", "data", "notice"); shape faults are
    // logged as they are found.
    SheetDocument(std::string_view sheetKey, std::string_view text);

    // False when the text is not JSON or its root is not an object; error() says where.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& sheetKey() const { return sheetKey_; }

    // The member of that name (the last one when the name repeats), or null.
    const Member* Find(std::string_view name) const;
    // The id of a column name used by any row, or -1.
    int ColumnId(std::string_view name) const;
    size_t columnCount() const { return columns_.size(); }
    std::span<const Cell> Cells(const Row& row) const {
        return {cells_.data() + row.firstCell, row.cellCount};
    }
    std::string_view Text(const Cell& cell) const { return {arena_.data() + cell.begin, cell.size}; }

  private:
    friend class SheetSaxHandler;

    std::string sheetKey_;
    bool ok_ = false;
    std::string error_;
    std::string arena_;  // the sheet text, unescaped in place; cells view it
    std::vector<std::string> columns_;
    std::vector<Cell> cells_;
    std::vector<Member> members_;
};

// The cells of one row by column id.
class SheetRow {
  public:
    // The cell's text, or null when the row lacks the column or holds null there.
    const std::string_view* Get(int column) const {
        if (column < 0) return nullptr;
        auto c = static_cast<size_t>(column);
        return rowOf_[c] == row_ ? &texts_[c] : nullptr;
    }
    bool Present(int column) const { return Get(column) != nullptr; }
    bool NonEmpty(int column) const {
        const std::string_view* t = Get(column);
        return t && !t->empty();
    }
    // The cell's text, or "" when absent.
    std::string_view TextOrEmpty(int column) const {
        const std::string_view* t = Get(column);
        return t ? *t : std::string_view();
    }

  private:
    friend class SheetArray;
    // A column's text belongs to this row when its row mark is this row's (the arrays of
    // the array's row marks and texts, by column id).
    const uint32_t* rowOf_ = nullptr;
    const std::string_view* texts_ = nullptr;
    uint32_t row_ = 0;
};

// One array of a sheet as the table loaders walk it: rows by index with their cells looked
// up by column id, and log lines that name the sheet, the array and the row.
class SheetArray {
  public:
    // A missing member (or one that is not an array) is an empty array.
    SheetArray(const SheetDocument& doc, std::string_view name);
    SheetArray(const SheetArray&) = delete;  // the current row points into this object
    SheetArray& operator=(const SheetArray&) = delete;

    const std::string& name() const { return name_; }
    const std::string& sheetKey() const { return doc_.sheetKey(); }
    size_t size() const { return member_ ? member_->rows.size() : 0; }
    // The column id of a name, -1 when no row of the sheet has it (every lookup is absent).
    int Column(std::string_view name) const { return doc_.ColumnId(name); }

    // Row `index` (from 0); the reference is valid until the next call.
    const SheetRow& Row(size_t index);

    // Writes an error line naming the sheet, this array, the row and `what`.
    void Fault(size_t index, std::string_view what) const;

  private:
    const SheetDocument& doc_;
    const SheetDocument::Member* member_ = nullptr;
    std::string name_;
    std::vector<uint32_t> rowOf_;          // column id -> mark of the row that set its text
    std::vector<std::string_view> texts_;  // column id -> text
    SheetRow current_;
};

}  // namespace qm
