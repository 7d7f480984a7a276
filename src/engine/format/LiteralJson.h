#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A parsed JSON document that keeps what a generic parser loses: every number as the
// literal text it was written in ("1.50" stays "1.50", "1e5" stays "1e5", digits beyond
// 64 bits stay whole), booleans apart from strings, and object members in document order.
// The game reads its sheets and stored records through it, where a cell is taken as its
// text and re-typed later. Integers are kept as their decimal text, which is the literal
// for every JSON integer except "-0" (read as "0").
//
// The text may come from a damaged file or another machine, so nesting is bounded: a document
// whose arrays and objects nest deeper than kMaxDepth is refused like any malformed text.
// Every walk over a parsed tree, its destructor and copies included, therefore recurses at
// most kMaxDepth levels.
namespace engine {

class LiteralJson {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // The deepest nesting of arrays and objects a document may have.
    static constexpr int kMaxDepth = 512;

    // The document in `text`; nothing, with the parser's message in `error`, when it is not
    // valid JSON (UTF-8 checked, no comments, nothing after the value) or nests deeper than
    // kMaxDepth.
    static std::optional<LiteralJson> Parse(std::string_view text, std::string* error = nullptr);

    LiteralJson() = default;  // null

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // A boolean's value.
    bool boolean() const {
        assert(IsBool());
        return flag_;
    }
    // A string's content or a number's literal text.
    const std::string& text() const {
        assert(IsString() || IsNumber());
        return text_;
    }
    // The value as a cell's text: a string's content, a number's literal, "True" or "False"
    // for booleans, "" for null; containers have none (asserts).
    std::string CellText() const;

    // Elements of an array or members of an object, in document order.
    size_t size() const { return children_.size(); }
    const LiteralJson& at(size_t i) const {
        assert(i < children_.size());
        return children_[i];
    }
    const std::vector<LiteralJson>& items() const { return children_; }
    // The member name of the i-th member of an object.
    const std::string& keyAt(size_t i) const {
        assert(IsObject() && i < keys_.size());
        return keys_[i];
    }
    // The member of an object with this name (the last one when a name repeats), or null.
    const LiteralJson* Find(std::string_view key) const;

  private:
    friend class LiteralJsonBuilder;
    Kind kind_ = Kind::Null;
    bool flag_ = false;
    std::string text_;
    std::vector<std::string> keys_;  // objects: one per child
    std::vector<LiteralJson> children_;
};

}  // namespace engine
