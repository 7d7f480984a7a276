#include "playerdata/ItemStoreText.h"

#include <cstring>
#include <iterator>

#include "playerdata/SaveText.h"

namespace qm {
namespace {

bool Same(const Value& a, const Value& b);

bool SameRecord(const Dict& a, const Dict& b) {
    if (a.size() != b.size()) return false;
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !Same(ia->second, ib->second)) return false;
    return true;
}

// Whether two values write the same text: the same kind and the same contents, floats by
// their bits (0 and -0 are equal numbers with different texts).
bool Same(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Float: {
            const float x = a.AsFloat(), y = b.AsFloat();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case Value::Kind::Array: {
            const List &x = a.AsList(), &y = b.AsList();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!Same(x[i], y[i])) return false;
            return true;
        }
        case Value::Kind::Record:
            return SameRecord(a.AsDict(), b.AsDict());
        case Value::Kind::IdMap: {
            const IntDict &x = a.AsIntDict(), &y = b.AsIntDict();
            if (x.size() != y.size()) return false;
            auto iy = y.begin();
            for (auto ix = x.begin(); ix != x.end(); ++ix, ++iy)
                if (ix->first != iy->first || !Same(ix->second, iy->second)) return false;
            return true;
        }
        default:
            // Bools, whole numbers, texts and instants: equal values write equal texts.
            return a == b;
    }
}

}  // namespace

std::string ItemStoreText::Build(const userData::ItemStore& store, const KeyCodes::Table* codes) {
    if (codes != codes_) {
        categories_.clear();
        items_ = 0;
        codes_ = codes;
    }
    ++build_;
    written_ = 0;
    size_t visited = 0;
    SaveText out(codes, size_ + 256);
    out.Put('{');
    bool first = true;
    for (const auto& [name, byId] : store) {
        out.Name(name, first);
        first = false;
        out.Put('{');
        Category& category = categories_[name];
        bool firstItem = true;
        for (const auto& [id, record] : byId) {
            if (!firstItem) out.Put(',');
            firstItem = false;
            auto [at, added] = category.try_emplace(id);
            Item& item = at->second;
            item.seen = build_;
            ++visited;
            if (added) ++items_;
            if (!added && SameRecord(item.record, record)) {
                out.Append(item.text);
                continue;
            }
            const size_t from = out.size();
            out.Item(id, record);
            item.text = out.Since(from);
            item.record = record;
            ++written_;
        }
        out.Put('}');
    }
    out.Put('}');

    // Items no longer in the store, and the categories they leave empty, are let go.
    if (visited != items_) {
        for (auto c = categories_.begin(); c != categories_.end();) {
            for (auto i = c->second.begin(); i != c->second.end();) {
                if (i->second.seen == build_) {
                    ++i;
                } else {
                    i = c->second.erase(i);
                    --items_;
                }
            }
            c = c->second.empty() ? categories_.erase(c) : std::next(c);
        }
    }
    std::string text = out.Take();
    size_ = text.size();
    return text;
}

}  // namespace qm
