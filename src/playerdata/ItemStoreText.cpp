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

// Asks for the members of a record that is compared soon: a store of a thousand items and
// the copies of their records spread over more memory than the caches keep.
void Prefetch(const Dict& record) {
    for (const auto& member : record) __builtin_prefetch(&member);
}

}  // namespace

std::string ItemStoreText::Written(SaveText& out, int id, const Dict& record) {
    const size_t from = out.size();
    out.Item(id, record);
    ++written_;
    return std::string(out.Since(from));
}

void ItemStoreText::WriteCategory(SaveText& out, const tsl::ordered_map<int, userData::ItemStats>& byId,
                                  Category& kept) {
    // While the store's items come in the order kept, each is met at `pos`. From the first one
    // that does not (an item added or taken away in the middle, or moved), the items are
    // found by their id and gathered in the new order.
    size_t pos = 0;
    bool reordered = false;
    Category next;
    std::unordered_map<int, size_t> where;
    bool firstItem = true;
    for (auto it = byId.begin(); it != byId.end(); ++it) {
        const auto& [id, record] = *it;
        if (std::next(it) != byId.end()) Prefetch(std::next(it)->second);
        if (!firstItem) out.Put(',');
        firstItem = false;

        Item* item = nullptr;
        if (!reordered && pos < kept.size() && kept[pos].id == id) {
            item = &kept[pos++];
            if (pos < kept.size()) Prefetch(kept[pos].record);
        } else if (!reordered && pos == kept.size()) {
            // Added after the last item kept.
            kept.push_back({id, record, Written(out, id, record)});
            ++pos;
            continue;
        } else {
            if (!reordered) {
                reordered = true;
                next.reserve(byId.size());
                for (size_t k = 0; k < pos; ++k) next.push_back(std::move(kept[k]));
                for (size_t k = pos; k < kept.size(); ++k) where.emplace(kept[k].id, k);
            }
            if (auto found = where.find(id); found != where.end()) item = &kept[found->second];
        }

        if (!item) {
            next.push_back({id, record, Written(out, id, record)});
            continue;
        }
        if (SameRecord(item->record, record)) {
            out.Append(item->text);
        } else {
            item->text = Written(out, id, record);
            item->record = record;
        }
        if (reordered) next.push_back(std::move(*item));
    }
    if (reordered)
        kept = std::move(next);
    else
        kept.resize(pos);  // the items after the last one were taken away
}

std::string ItemStoreText::Build(const userData::ItemStore& store, const KeyCodes::Table* codes) {
    if (codes != codes_) {
        categories_.clear();
        codes_ = codes;
    }
    written_ = 0;
    SaveText out(codes, size_ + 256);
    out.Put('{');
    bool first = true;
    for (const auto& [name, byId] : store) {
        out.Name(name, first);
        first = false;
        out.Put('{');
        WriteCategory(out, byId, categories_[name]);
        out.Put('}');
    }
    out.Put('}');
    // The categories no longer in the store are let go.
    if (categories_.size() > store.size())
        std::erase_if(categories_, [&store](const auto& c) { return !store.contains(c.first); });
    std::string text = out.Take();
    size_ = text.size();
    return text;
}

}  // namespace qm
