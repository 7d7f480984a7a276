#include "sheets/SheetReader.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "engine/Log.h"

namespace qm {
namespace {

// The document's arena starts with the texts of the two booleans; the sheet text follows
// and is parsed in place, so every string and number cell is a view into the arena.
constexpr std::string_view kBooleans = "TrueFalse";
constexpr uint32_t kTrueAt = 0, kTrueSize = 4, kFalseAt = 4, kFalseSize = 5;

// In place (strings are unescaped where they stand), numbers as their literal text, UTF-8
// checked, and stopping after the root so that the trailing-content check sees exactly where
// the root ended. The recursive parser is half again as fast as the iterative one; the
// handler bounds its depth instead.
constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag |
                                 rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag;

// Nesting inside a cell beyond this is refused as a broken text, so that a hostile or
// corrupt sheet cannot exhaust the stack of the recursive parser. A sheet needs depth 3.
constexpr int kMaxNesting = 512;

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number beyond the range of a double is refused like any malformed text. The tokenizer
// catches the long integer and fraction forms; a mantissa scaled by its exponent (1000e306)
// is checked here. A number that only underflows is read (its text is kept anyway).
bool OutOfRange(const char* text, size_t size) {
    const void* e = std::memchr(text, 'e', size);
    if (!e) e = std::memchr(text, 'E', size);
    if (!e) return false;
    double value;
    auto r = std::from_chars(text, text + size, value);
    const char* sign = static_cast<const char*>(e) + 1;
    return r.ec == std::errc::result_out_of_range && *sign != '-';
}

}  // namespace

// Receives the parser's events and fills the document. Depth 1 is the root object, 2 a
// member array, 3 a row object; anything nested deeper is skipped as one absent cell.
class SheetSaxHandler {
  public:
    using Ch = char;
    using SizeType = rapidjson::SizeType;

    explicit SheetSaxHandler(SheetDocument& doc) : doc_(doc) {}

    bool Null() { return Scalar(0, 0, true); }
    bool Bool(bool b) { return b ? Scalar(kTrueAt, kTrueSize) : Scalar(kFalseAt, kFalseSize); }
    // Only RawNumber is called (numbers are read as strings); the typed ones complete the
    // handler concept.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const Ch* text, SizeType size, bool) {
        if (OutOfRange(text, size)) {
            doc_.error_ = fmt::format("number {} out of range", std::string_view(text, size));
            return false;
        }
        // A whole number reads as its decimal value, so minus zero is "0".
        if (size == 2 && text[0] == '-' && text[1] == '0') ++text, --size;
        return Scalar(Offset(text), size);
    }
    bool String(const Ch* text, SizeType size, bool) { return Scalar(Offset(text), size); }

    bool StartObject() {
        if (skip_ > 0) return ++skip_ <= kMaxNesting || TooDeep();
        switch (depth_) {
            case 0:
                depth_ = 1;
                return true;
            case 1:  // a member that is not an array
                NotAnArray();
                skip_ = 1;
                return true;
            case 2:  // a row
                depth_ = 3;
                rowColumn_ = 0;
                row_ = &member_->rows.emplace_back();
                row_->firstCell = static_cast<uint32_t>(doc_.cells_.size());
                return true;
            default:  // a cell holding an object
                CellFault("holds an object");
                skip_ = 1;
                return true;
        }
    }
    bool EndObject(SizeType) {
        if (skip_ > 0) return --skip_, true;
        if (depth_ == 3) {
            row_->cellCount = static_cast<uint32_t>(doc_.cells_.size()) - row_->firstCell;
            depth_ = 2;
        } else {
            depth_ = 0;
        }
        return true;
    }
    bool StartArray() {
        if (skip_ > 0) return ++skip_ <= kMaxNesting || TooDeep();
        switch (depth_) {
            case 0:
                return RootFault();
            case 1:
                depth_ = 2;
                member_ = &NewMember();
                predicted_.clear();
                return true;
            case 2:
                RowFault();
                skip_ = 1;
                return true;
            default:
                CellFault("holds an array");
                skip_ = 1;
                return true;
        }
    }
    bool EndArray(SizeType) {
        if (skip_ > 0) return --skip_, true;
        depth_ = 1;
        member_ = nullptr;
        return true;
    }
    bool Key(const Ch* text, SizeType size, bool) {
        if (skip_ > 0) return true;
        if (depth_ == 1) {
            memberName_.assign(text, size);
        } else if (depth_ == 3) {
            column_ = Intern(std::string_view(text, size));
            ++rowColumn_;
        }
        return true;
    }

  private:
    uint32_t Offset(const Ch* text) const { return static_cast<uint32_t>(text - doc_.arena_.data()); }

    bool Scalar(uint32_t begin, size_t size, bool isNull = false) {
        if (skip_ > 0) return true;
        switch (depth_) {
            case 0:
                return RootFault();
            case 1:
                NotAnArray();
                return true;
            case 2:
                RowFault();
                return true;
            default:
                if (isNull) return true;  // a null cell is absent
                doc_.cells_.push_back({column_, begin, static_cast<uint32_t>(size)});
                return true;
        }
    }

    // Rows of one array mostly list their columns in the same order, so the column at the
    // same position of the previous row is tried before the name table. The table's keys
    // view the arena, where a parsed key stays in place.
    uint32_t Intern(std::string_view name) {
        size_t pos = rowColumn_;
        if (pos < predicted_.size() && doc_.columns_[predicted_[pos]] == name) return predicted_[pos];
        auto [it, added] = columnIds_.try_emplace(name, static_cast<uint32_t>(doc_.columns_.size()));
        if (added) doc_.columns_.emplace_back(name);
        if (pos < predicted_.size())
            predicted_[pos] = it->second;
        else
            predicted_.push_back(it->second);
        return it->second;
    }

    SheetDocument::Member& NewMember() {
        for (auto& m : doc_.members_)
            if (m.name == memberName_) {  // a repeated member: the last one counts
                m = SheetDocument::Member{memberName_, true, {}};
                return m;
            }
        return doc_.members_.emplace_back(SheetDocument::Member{memberName_, true, {}});
    }

    void NotAnArray() {
        engine::LogError(fmt::format("sheet {}, member \"{}\": not an array of rows; read as an empty array",
                                     doc_.sheetKey_, memberName_));
        NewMember().isArray = false;
    }
    void RowFault() {
        engine::LogError(fmt::format("sheet {}, array \"{}\", row {}: not an object; row ignored",
                                     doc_.sheetKey_, member_->name, member_->rows.size()));
        member_->rows.emplace_back();  // keeps the row numbers of later rows
    }
    void CellFault(const char* what) {
        engine::LogError(fmt::format("sheet {}, array \"{}\", row {}, column \"{}\": {}; read as absent",
                                     doc_.sheetKey_, member_->name, member_->rows.size() - 1,
                                     doc_.columns_[column_], what));
    }
    bool TooDeep() {
        doc_.error_ = fmt::format("nested deeper than {} levels", kMaxNesting);
        return false;
    }
    bool RootFault() {
        doc_.error_ = "the root is not an object";
        return false;
    }

    SheetDocument& doc_;
    int depth_ = 0;
    int skip_ = 0;
    std::string memberName_;
    SheetDocument::Member* member_ = nullptr;
    SheetDocument::Row* row_ = nullptr;
    uint32_t column_ = 0;
    size_t rowColumn_ = 0;  // position of the next key within its row, from 0
    std::vector<uint32_t> predicted_;
    std::unordered_map<std::string_view, uint32_t> columnIds_;
};

SheetDocument::SheetDocument(std::string_view sheetKey, std::string_view text) : sheetKey_(sheetKey) {
    if (text.size() > UINT32_MAX - 2 * kBooleans.size()) {  // cells are kept as 32-bit offsets
        error_ = "the text is larger than 4 GiB";
        return;
    }
    arena_.reserve(kBooleans.size() + text.size() + 1);
    arena_.append(kBooleans).append(text);  // the string's own terminator ends the in-place parse
    rapidjson::InsituStringStream in(arena_.data() + kBooleans.size());
    if (text.starts_with("\xEF\xBB\xBF"))  // a UTF-8 byte order mark is not part of the text
        for (int i = 0; i < 3; ++i) in.Take();
    SheetSaxHandler handler(*this);
    rapidjson::Reader reader;
    rapidjson::ParseResult result = reader.Parse<kParseFlags>(in, handler);
    if (!result) {
        if (error_.empty())
            error_ = fmt::format("byte {}: {}", result.Offset(), rapidjson::GetParseError_En(result.Code()));
        return;
    }
    // The in-place parse ends at a zero byte, so a zero byte inside the text counts as
    // trailing content too.
    size_t end = in.Tell();
    while (end < text.size() && IsJsonSpace(text[end])) ++end;
    if (end < text.size()) {
        error_ = fmt::format("byte {}: content after the root object", end);
        return;
    }
    ok_ = true;
}

const SheetDocument::Member* SheetDocument::Find(std::string_view name) const {
    for (const auto& m : members_)
        if (m.name == name) return &m;
    return nullptr;
}

int SheetDocument::ColumnId(std::string_view name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == name) return static_cast<int>(i);
    return -1;
}

SheetArray::SheetArray(const SheetDocument& doc, std::string_view name) : doc_(doc), name_(name) {
    const SheetDocument::Member* m = doc.Find(name);
    if (m && m->isArray) member_ = m;
    slots_.assign(doc.columnCount(), -1);
    current_.slots_ = &slots_;
}

const SheetRow& SheetArray::Row(size_t index) {
    for (int c : filled_) slots_[static_cast<size_t>(c)] = -1;
    filled_.clear();
    current_.texts_.clear();
    for (const auto& cell : doc_.Cells(member_->rows[index])) {
        int32_t& slot = slots_[cell.column];
        if (slot < 0) {
            filled_.push_back(static_cast<int>(cell.column));
            slot = static_cast<int32_t>(current_.texts_.size());
            current_.texts_.push_back(doc_.Text(cell));
        } else {
            current_.texts_[static_cast<size_t>(slot)] =
                doc_.Text(cell);  // a repeated column: the last counts
        }
    }
    return current_;
}

void SheetArray::Fault(size_t index, std::string_view what) const {
    engine::LogError(fmt::format("sheet {}, array \"{}\", row {}: {}", doc_.sheetKey(), name_, index, what));
}

}  // namespace qm
