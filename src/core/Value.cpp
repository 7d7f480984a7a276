/*
 * Implements the checked reads and the comparison of a variant that holds one typed value. Each
 * getter asks the variant for a matching type and, on a mismatch, logs both kinds and falls back
 * to a zero or empty value, so callers carry on without an exception. Mutable container getters
 * replace the held value instead. Comparison checks kinds first and then recurses through
 * containers.
 */
#include "core/Value.h"

#include "engine/Log.h"

namespace qm {

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "nothing";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Long:
            return "long";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "text";
        case Kind::Instant:
            return "instant";
        case Kind::Array:
            return "list";
        case Kind::Record:
            return "record";
        case Kind::IdMap:
            return "id map";
    }
    // Reached when k is no enumerator, as with a variant left valueless by an exception, whose
    // index matches no kind.
    return "?";
}

void Value::Mismatch(Kind wanted) const {
    engine::LogError(std::string("value read as ") + KindName(wanted) + " but it holds " + KindName(kind()));
}

bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    Mismatch(Kind::Bool);
    return false;
}

int Value::AsInt() const {
    // A long is not narrowed: 5 stored as int64_t reads as 0 here, with an error line.
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    Mismatch(Kind::Int);
    return 0;
}

int64_t Value::AsLong() const {
    if (auto* l = std::get_if<int64_t>(&v_)) return *l;
    // Tried second, since a stored int fits a long without loss.
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    Mismatch(Kind::Long);
    return 0;
}

float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    Mismatch(Kind::Float);
    return 0;
}

const std::string& Value::AsString() const {
    // Static because a reference is returned; it must outlive the call.
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    Mismatch(Kind::String);
    return empty;
}

DateTime Value::AsDateTime() const {
    if (auto* t = std::get_if<DateTime>(&v_)) return *t;
    Mismatch(Kind::Instant);
    return {};
}

const List& Value::AsList() const {
    static const List empty;
    // A moved-from list value still reports Array but its box pointer is null, so assign it anew
    // before reading it.
    if (auto* b = std::get_if<Box<List>>(&v_)) return *b->p;
    Mismatch(Kind::Array);
    return empty;
}

const Dict& Value::AsDict() const {
    static const Dict empty;
    if (auto* b = std::get_if<Box<Dict>>(&v_)) return *b->p;
    Mismatch(Kind::Record);
    return empty;
}

const IntDict& Value::AsIntDict() const {
    static const IntDict empty;
    if (auto* b = std::get_if<Box<IntDict>>(&v_)) return *b->p;
    Mismatch(Kind::IdMap);
    return empty;
}

// Mutable access turns a value of another kind into an empty one of the wanted kind (after
// the error line), so a caller's write never lands in a shared empty value.
List& Value::AsList() {
    if (auto* b = std::get_if<Box<List>>(&v_)) return *b->p;
    Mismatch(Kind::Array);
    // The old content is destroyed here, so references obtained from it earlier become invalid.
    v_ = Box<List>();
    return *std::get<Box<List>>(v_).p;
}

Dict& Value::AsDict() {
    if (auto* b = std::get_if<Box<Dict>>(&v_)) return *b->p;
    Mismatch(Kind::Record);
    v_ = Box<Dict>();
    return *std::get<Box<Dict>>(v_).p;
}

IntDict& Value::AsIntDict() {
    if (auto* b = std::get_if<Box<IntDict>>(&v_)) return *b->p;
    Mismatch(Kind::IdMap);
    v_ = Box<IntDict>();
    return *std::get<Box<IntDict>>(v_).p;
}

bool Value::operator==(const Value& o) const {
    // No widening here: an int 5 and a long 5 differ, although AsLong reads both as 5.
    if (kind() != o.kind()) return false;
    switch (kind()) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return std::get<bool>(v_) == std::get<bool>(o.v_);
        case Kind::Int:
            return std::get<int32_t>(v_) == std::get<int32_t>(o.v_);
        case Kind::Long:
            return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
        case Kind::Float:
            // Exact comparison; a NaN is unequal even to itself.
            return std::get<float>(v_) == std::get<float>(o.v_);
        case Kind::String:
            return std::get<std::string>(v_) == std::get<std::string>(o.v_);
        case Kind::Instant:
            return std::get<DateTime>(v_) == std::get<DateTime>(o.v_);
        case Kind::Array:
            return AsList() == o.AsList();
        case Kind::Record: {
            const Dict &a = AsDict(), &b = o.AsDict();
            if (a.size() != b.size()) return false;
            // Both maps iterate in insertion order and are walked in step, so the order counts:
            // {a: 1, b: 2} differs from {b: 2, a: 1}. Equal sizes keep ib from running past the
            // end.
            auto ib = b.begin();
            for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
                if (ia->first != ib->first || !(ia->second == ib->second)) return false;
            return true;
        }
        case Kind::IdMap: {
            const IntDict &a = AsIntDict(), &b = o.AsIntDict();
            if (a.size() != b.size()) return false;
            auto ib = b.begin();
            for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
                if (ia->first != ib->first || !(ia->second == ib->second)) return false;
            return true;
        }
    }
    return false;
}

}  // namespace qm
