#include "sheets/SheetReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "sheets/SheetTokenizer.h"

namespace qm {
namespace {

// The document's arena starts with the texts of the two booleans; the sheet text follows
// and is parsed in place, so every string and number cell is a view into the arena.
constexpr std::string_view kBooleans = "TrueFalse";
constexpr uint32_t kTrueAt = 0, kTrueSize = 4, kFalseAt = 4, kFalseSize = 5;

// Nesting inside a cell beyond this is refused as a broken text, so that a hostile or
// corrupt sheet cannot exhaust the stack of the recursive tokenizer. A sheet needs depth 3.
constexpr int kMaxNesting = 512;

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number beyond the range of a double is refused like any malformed text; one that only
// underflows is read (its text is kept anyway). Without an exponent, fewer than 300
// characters cannot reach the largest double, so most numbers need no conversion.
bool OutOfRange(const char* text, size_t size, bool hasExponent) {
    if (!hasExponent && size < 300) return false;
    const char* end = text + size;
    const char* e = text;
    while (e < end && *e != 'e' && *e != 'E') ++e;
    double value;
    if (std::from_chars(text, end, value).ec != std::errc::result_out_of_range) return false;
    // Out of range either way: an overflow when the first significant digit stands at a
    // power of ten of 0 or more.
    const char* p = text + (*text == '-' ? 1 : 0);
    const char* dot = p;
    while (dot < e && *dot != '.') ++dot;
    const char* first = p;
    while (first < e && (*first == '0' || *first == '.')) ++first;
    if (first == e) return false;  // a zero
    int64_t power = first < dot ? dot - first - 1 : -(first - dot);
    int64_t exponent = 0;
    bool negative = false;
    if (e < end) {
        const char* x = e + 1;
        if (x < end && (*x == '+' || *x == '-')) negative = *x++ == '-';
        for (; x < end && exponent < 1'000'000'000; ++x) exponent = exponent * 10 + (*x - '0');
    }
    return power + (negative ? -exponent : exponent) >= 0;
}

// The offset of the first byte that is not part of well-formed UTF-8 (an overlong form, a
// surrogate, a code point past U+10FFFF, a cut or stray sequence), or npos. Runs of ASCII,
// the bulk of a sheet, are passed sixteen bytes at a time.
size_t FirstInvalidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    while (i < n) {
        if (i + 16 <= n) {
            uint64_t a, b;
            std::memcpy(&a, p + i, 8);
            std::memcpy(&b, p + i + 8, 8);
            if (((a | b) & kHighBits) == 0) {
                i += 16;
                continue;
            }
        }
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range of the second byte, which rules out
        // overlong forms, surrogates and code points past U+10FFFF.
        size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high) return i;
        for (size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

// Receives the parser's events and fills the document. Depth 1 is the root object, 2 a
// member array, 3 a row object; anything nested deeper is skipped as one absent cell.
class SheetSaxHandler {
  public:
    using Ch = char;
    using SizeType = unsigned;

    explicit SheetSaxHandler(SheetDocument& doc) : doc_(doc) {}

    bool Null() { return Scalar(0, 0, true); }
    bool Bool(bool b) { return b ? Scalar(kTrueAt, kTrueSize) : Scalar(kFalseAt, kFalseSize); }
    bool RawNumber(const Ch* text, SizeType size, bool exponent) {
        if (OutOfRange(text, size, exponent)) {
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
    // Rows of one array mostly list their columns in the same order, so the key expected in
    // a row is the column at the same position of the previous row (when the tokenizer can
    // match its name against the text as it stands).
    std::string_view ExpectedKey() const {
        if (depth_ != 3 || skip_ > 0 || rowColumn_ >= predicted_.size()) return {};
        uint32_t id = predicted_[rowColumn_];
        return plain_[id] ? std::string_view(doc_.columns_[id]) : std::string_view();
    }
    bool ExpectedKeyRead() {
        column_ = predicted_[rowColumn_++];
        return true;
    }

  private:
    uint32_t Offset(const Ch* text) const { return static_cast<uint32_t>(text - doc_.arena_.data()); }

    bool Scalar(uint32_t begin, size_t size, bool isNull = false) {
        if (depth_ == 3 && skip_ == 0) [[likely]] {  // a cell of a row
            if (!isNull) doc_.cells_.push_back({column_, begin, static_cast<uint32_t>(size)});
            return true;  // a null cell is absent
        }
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

    // The id of a column name, added when new; it becomes the expected key at its position.
    // The table's keys view the arena, where a parsed key stays in place.
    uint32_t Intern(std::string_view name) {
        auto [it, added] = columnIds_.try_emplace(name, static_cast<uint32_t>(doc_.columns_.size()));
        if (added) {
            doc_.columns_.emplace_back(name);
            plain_.push_back(std::all_of(name.begin(), name.end(), [](char c) {
                return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
            }));
        }
        size_t pos = rowColumn_;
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
    size_t rowColumn_ = 0;             // position of the next key within its row, from 0
    std::vector<uint32_t> predicted_;  // column ids of the previous row's keys, by position
    std::vector<bool> plain_;          // by column id: the name holds no quote, backslash or control
    std::unordered_map<std::string_view, uint32_t> columnIds_;
};

SheetDocument::SheetDocument(std::string_view sheetKey, std::string_view text) : sheetKey_(sheetKey) {
    if (text.size() > UINT32_MAX - kBooleans.size()) {  // cells are kept as 32-bit offsets
        error_ = "the text is larger than 4 GiB";
        return;
    }
    if (size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
        error_ = fmt::format("byte {}: not UTF-8", bad);
        return;
    }
    arena_.reserve(kBooleans.size() + text.size());
    arena_.append(kBooleans).append(text);
    // A cell takes five bytes of text at the least ("":0,); room for that many is only
    // address space until it is used, and saves the copies of a growing vector.
    cells_.reserve(text.size() / 5 + 1);
    size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark is not part of the text
    char* begin = arena_.data() + kBooleans.size();
    SheetSaxHandler handler(*this);
    SheetTokenizer tokenizer(begin + start, begin + text.size(), handler);
    if (!tokenizer.Parse()) {
        if (error_.empty())
            error_ = fmt::format("byte {}: {}", start + tokenizer.errorOffset(), tokenizer.error());
        return;
    }
    // A zero byte after the root counts as trailing content like any other.
    size_t end = start + tokenizer.offset();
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
    rowOf_.assign(doc.columnCount(), 0);
    texts_.resize(doc.columnCount());
    current_.rowOf_ = rowOf_.data();  // both keep their size from here on
    current_.texts_ = texts_.data();
}

const SheetRow& SheetArray::Row(size_t index) {
    // Each row gets a new mark, so the previous row's texts need no clearing.
    if (++current_.row_ == 0) {
        std::fill(rowOf_.begin(), rowOf_.end(), 0);
        current_.row_ = 1;
    }
    for (const auto& cell : doc_.Cells(member_->rows[index])) {
        rowOf_[cell.column] = current_.row_;
        texts_[cell.column] = doc_.Text(cell);  // a repeated column: the last counts
    }
    return current_;
}

void SheetArray::Fault(size_t index, std::string_view what) const {
    engine::LogError(fmt::format("sheet {}, array \"{}\", row {}: {}", doc_.sheetKey(), name_, index, what));
}

}  // namespace qm
