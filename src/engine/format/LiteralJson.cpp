#include "engine/format/LiteralJson.h"

#include <nlohmann/json.hpp>

namespace engine {

// Builds the tree from the SAX events of nlohmann's parser; numbers arrive with their
// literal text only as floats, so integers are written back as decimal.
class LiteralJsonBuilder {
  public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    LiteralJson root;
    std::string error;

    bool null() { return Add(LiteralJson{}); }
    bool boolean(bool v) {
        LiteralJson j;
        j.kind_ = LiteralJson::Kind::Bool;
        j.flag_ = v;
        return Add(std::move(j));
    }
    bool number_integer(number_integer_t v) { return Number(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) { return Number(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& literal) { return Number(literal); }
    bool string(string_t& v) {
        LiteralJson j;
        j.kind_ = LiteralJson::Kind::String;
        j.text_ = std::move(v);
        return Add(std::move(j));
    }
    bool binary(binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) { return Open(LiteralJson::Kind::Object); }
    bool key(string_t& k) {
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(LiteralJson::Kind::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        error = std::string(ex.what()) + " (byte " + std::to_string(position) + ")";
        return false;
    }

  private:
    bool Number(std::string literal) {
        LiteralJson j;
        j.kind_ = LiteralJson::Kind::Number;
        j.text_ = std::move(literal);
        return Add(std::move(j));
    }
    // Places a value in the open container (or as the root) and answers where it went.
    LiteralJson* Place(LiteralJson v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        LiteralJson* parent = open_.back();
        if (parent->kind_ == LiteralJson::Kind::Object) parent->keys_.push_back(std::move(pendingKey_));
        parent->children_.push_back(std::move(v));
        return &parent->children_.back();
    }
    bool Add(LiteralJson v) {
        Place(std::move(v));
        return true;
    }
    bool Open(LiteralJson::Kind kind) {
        // Refused before the container is placed, so the tree never holds the deeper level.
        if (open_.size() >= static_cast<size_t>(LiteralJson::kMaxDepth)) {
            error = "nested deeper than " + std::to_string(LiteralJson::kMaxDepth) + " levels";
            return false;
        }
        LiteralJson j;
        j.kind_ = kind;
        // Children of an open container are only appended at the back of the innermost one,
        // so the pointers to the containers still open stay valid.
        open_.push_back(Place(std::move(j)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::vector<LiteralJson*> open_;
    std::string pendingKey_;
};

std::optional<LiteralJson> LiteralJson::Parse(std::string_view text, std::string* error) {
    LiteralJsonBuilder builder;
    // nlohmann's parser keeps its own nesting on a heap stack, so only the tree is bounded here.
    bool ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (!ok) {
        if (error) *error = builder.error.empty() ? "not valid JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

std::string LiteralJson::CellText() const {
    switch (kind_) {
        case Kind::Null:
            return "";
        case Kind::Bool:
            return flag_ ? "True" : "False";
        case Kind::Number:
        case Kind::String:
            return text_;
        case Kind::Array:
        case Kind::Object:
            break;
    }
    assert(false && "LiteralJson::CellText of a container");
    return "";
}

const LiteralJson* LiteralJson::Find(std::string_view key) const {
    assert(IsObject());
    for (size_t i = keys_.size(); i-- > 0;)
        if (keys_[i] == key) return &children_[i];
    return nullptr;
}

}  // namespace engine
