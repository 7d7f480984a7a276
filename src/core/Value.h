#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/DateTime.h"

// One typed value of the game's records: a sheet cell, a save-group entry, an item stat.
// Records are string-keyed (or integer-keyed) maps of these in insertion order. The
// getters are strict: reading a value as another kind than it holds (an int as a float,
// say) logs an error naming the kinds and answers the kind's zero.
namespace qm {

class Value;
using List = std::vector<Value>;
using Dict = tsl::ordered_map<std::string, Value>;
using IntDict = tsl::ordered_map<int, Value>;

class Value {
  public:
    enum class Kind { Null, Bool, Int, Long, Float, String, Instant, Array, Record, IdMap };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int32_t>(i)) {}
    Value(int64_t l) : v_(l) {}
    Value(float f) : v_(f) {}
    Value(double d) = delete;  // say which: float for stats, or a whole number
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(DateTime t) : v_(t) {}
    Value(List l) : v_(Box<List>(std::move(l))) {}
    Value(Dict d) : v_(Box<Dict>(std::move(d))) {}
    Value(IntDict d) : v_(Box<IntDict>(std::move(d))) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    static const char* KindName(Kind k);
    bool isNull() const { return kind() == Kind::Null; }
    bool is(Kind k) const { return kind() == k; }

    // Strict reads (an error line and the zero of the kind on a mismatch).
    bool AsBool() const;
    int AsInt() const;
    int64_t AsLong() const;  // an int widens without complaint
    float AsFloat() const;
    const std::string& AsString() const;
    DateTime AsDateTime() const;
    const List& AsList() const;
    const Dict& AsDict() const;
    const IntDict& AsIntDict() const;
    List& AsList();
    Dict& AsDict();
    IntDict& AsIntDict();

    bool operator==(const Value& o) const;

  private:
    template <class T>
    struct Box {
        std::unique_ptr<T> p;
        Box() : p(std::make_unique<T>()) {}
        explicit Box(T t) : p(std::make_unique<T>(std::move(t))) {}
        Box(const Box& o) : p(std::make_unique<T>(*o.p)) {}
        Box(Box&&) noexcept = default;
        Box& operator=(const Box& o) {
            p = std::make_unique<T>(*o.p);
            return *this;
        }
        Box& operator=(Box&&) noexcept = default;
    };
    void Mismatch(Kind wanted) const;

    std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, DateTime, Box<List>, Box<Dict>,
                 Box<IntDict>>
        v_;
};

}  // namespace qm
