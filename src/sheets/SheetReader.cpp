#include "sheets/SheetReader.h"

#include <charconv>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace qm {

// Receives the parser's events and fills the document. Depth 1 is the root object, 2 a
// member array, 3 a row object; anything nested deeper is skipped as one absent cell.
class SheetSaxHandler {
  public:
    using Json = ::nlohmann::json;

    explicit SheetSaxHandler(SheetDocument& doc) : doc_(doc) {}

    bool null() { return Scalar(nullptr, 0, true); }
    bool boolean(bool b) { return b ? Scalar("True", 4) : Scalar("False", 5); }
    bool number_integer(Json::number_integer_t v) { return Number(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Number(v); }
    bool number_float(Json::number_float_t, const Json::string_t& literal) {
        return Scalar(literal.data(), literal.size());
    }
    bool string(Json::string_t& s) { return Scalar(s.data(), s.size()); }
    bool binary(Json::binary_t&) { return true; }  // never produced by the JSON format

    bool start_object(std::size_t) {
        if (skip_ > 0) return ++skip_, true;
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
    bool end_object() {
        if (skip_ > 0) return --skip_, true;
        if (depth_ == 3) {
            row_->cellCount = static_cast<uint32_t>(doc_.cells_.size()) - row_->firstCell;
            depth_ = 2;
        } else {
            depth_ = 0;
        }
        return true;
    }
    bool start_array(std::size_t) {
        if (skip_ > 0) return ++skip_, true;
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
    bool end_array() {
        if (skip_ > 0) return --skip_, true;
        depth_ = 1;
        member_ = nullptr;
        return true;
    }
    bool key(Json::string_t& k) {
        if (skip_ > 0) return true;
        if (depth_ == 1) {
            memberName_ = k;
        } else if (depth_ == 3) {
            column_ = Intern(k);
            ++rowColumn_;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const ::nlohmann::detail::exception& e) {
        doc_.error_ = fmt::format("byte {}: {}", position, e.what());
        return false;
    }

  private:
    template <class T>
    bool Number(T v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return Scalar(buf, static_cast<size_t>(r.ptr - buf));
    }

    bool Scalar(const char* text, size_t size, bool isNull = false) {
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
                doc_.cells_.push_back(
                    {column_, static_cast<uint32_t>(doc_.arena_.size()), static_cast<uint32_t>(size)});
                doc_.arena_.append(text, size);
                return true;
        }
    }

    // Rows of one array mostly list their columns in the same order, so the column at the
    // same position of the previous row is tried before the name table.
    uint32_t Intern(const std::string& name) {
        size_t pos = rowColumn_;
        if (pos < predicted_.size() && doc_.columns_[predicted_[pos]] == name) return predicted_[pos];
        auto [it, added] = columnIds_.try_emplace(name, static_cast<uint32_t>(doc_.columns_.size()));
        if (added) doc_.columns_.push_back(name);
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
    std::unordered_map<std::string, uint32_t> columnIds_;
};

SheetDocument::SheetDocument(std::string_view sheetKey, std::string_view text) : sheetKey_(sheetKey) {
    if (text.size() > UINT32_MAX) {  // cells are kept as 32-bit offsets
        error_ = "the text is larger than 4 GiB";
        return;
    }
    arena_.reserve(text.size());
    SheetSaxHandler handler(*this);
    ok_ = ::nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &handler);
    if (!ok_ && error_.empty()) error_ = "not a JSON text";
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
