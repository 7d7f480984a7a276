#include "playerdata/ItemStoreText.h"

#include <cstring>
#include <iterator>

#include "playerdata/SaveText.h"

namespace qm {
namespace {

// A record's contents in a compact form of their own, to tell at the next save whether the
// record still writes the same text: a fraction of the memory of a copy of the record, in one
// piece. Each value is its kind and its contents (a float by its bits: 0 and -0 are equal
// numbers with different texts), a text or a container its size first.
template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void Encode(const Value& v, std::string& out);

void Encode(std::string_view text, std::string& out) {
    Put(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

void Encode(const Dict& record, std::string& out) {
    Put(out, static_cast<uint32_t>(record.size()));
    for (const auto& [name, e] : record) {
        Encode(std::string_view(name), out);
        Encode(e, out);
    }
}

void Encode(const Value& v, std::string& out) {
    out.push_back(static_cast<char>(v.kind()));
    switch (v.kind()) {
        case Value::Kind::Null:
            break;
        case Value::Kind::Bool:
            out.push_back(v.AsBool() ? 1 : 0);
            break;
        case Value::Kind::Int:
            Put(out, static_cast<int32_t>(v.AsInt()));
            break;
        case Value::Kind::Long:
            Put(out, v.AsLong());
            break;
        case Value::Kind::Float:
            Put(out, v.AsFloat());
            break;
        case Value::Kind::String:
            Encode(std::string_view(v.AsString()), out);
            break;
        case Value::Kind::Instant:
            Put(out, v.AsDateTime().ms);
            break;
        case Value::Kind::Array:
            Put(out, static_cast<uint32_t>(v.AsList().size()));
            for (const auto& e : v.AsList()) Encode(e, out);
            break;
        case Value::Kind::Record:
            Encode(v.AsDict(), out);
            break;
        case Value::Kind::IdMap:
            Put(out, static_cast<uint32_t>(v.AsIntDict().size()));
            for (const auto& [id, e] : v.AsIntDict()) {
                Put(out, static_cast<int32_t>(id));
                Encode(e, out);
            }
            break;
    }
}

// Reads a compact form while it is compared with a record: each step reads only once the
// steps before it matched, so it follows the form's own structure and never leaves it.
struct Form {
    const char* at;
    const char* end;

    template <class T>
    bool Is(T v) {
        if (static_cast<size_t>(end - at) < sizeof v || std::memcmp(at, &v, sizeof v) != 0) return false;
        at += sizeof v;
        return true;
    }
    bool Text(std::string_view text) {
        if (!Is(static_cast<uint32_t>(text.size()))) return false;
        if (static_cast<size_t>(end - at) < text.size() || std::memcmp(at, text.data(), text.size()) != 0)
            return false;
        at += text.size();
        return true;
    }
    bool Record(const Dict& record);
    bool Any(const Value& v);
};

bool Form::Record(const Dict& record) {
    if (!Is(static_cast<uint32_t>(record.size()))) return false;
    for (const auto& [name, e] : record)
        if (!Text(name) || !Any(e)) return false;
    return true;
}

bool Form::Any(const Value& v) {
    if (!Is(static_cast<char>(v.kind()))) return false;
    switch (v.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
            return Is(static_cast<char>(v.AsBool() ? 1 : 0));
        case Value::Kind::Int:
            return Is(static_cast<int32_t>(v.AsInt()));
        case Value::Kind::Long:
            return Is(v.AsLong());
        case Value::Kind::Float:
            return Is(v.AsFloat());
        case Value::Kind::String:
            return Text(v.AsString());
        case Value::Kind::Instant:
            return Is(v.AsDateTime().ms);
        case Value::Kind::Array:
            if (!Is(static_cast<uint32_t>(v.AsList().size()))) return false;
            for (const auto& e : v.AsList())
                if (!Any(e)) return false;
            return true;
        case Value::Kind::Record:
            return Record(v.AsDict());
        case Value::Kind::IdMap:
            if (!Is(static_cast<uint32_t>(v.AsIntDict().size()))) return false;
            for (const auto& [id, e] : v.AsIntDict())
                if (!Is(static_cast<int32_t>(id)) || !Any(e)) return false;
            return true;
    }
    return false;
}

// Whether `record` is the one `form` was made from, as far as its text goes.
bool Matches(const std::string& form, const Dict& record) {
    Form f{form.data(), form.data() + form.size()};
    return f.Record(record) && f.at == f.end;
}

std::string FormOf(const Dict& record) {
    std::string form;
    Encode(record, form);
    return form;
}

// Asks for a record, or the form kept of one, that is compared soon: a store of a thousand
// items and their forms spread over more memory than the caches keep.
void Prefetch(const Dict& record) {
    for (const auto& member : record) __builtin_prefetch(&member);
}
void Prefetch(const std::string& form) {
    for (size_t k = 0; k < form.size(); k += 64) __builtin_prefetch(form.data() + k);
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
            if (pos < kept.size()) Prefetch(kept[pos].form);
        } else if (!reordered && pos == kept.size()) {
            // Added after the last item kept.
            kept.push_back({id, FormOf(record), Written(out, id, record)});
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
            next.push_back({id, FormOf(record), Written(out, id, record)});
            continue;
        }
        if (Matches(item->form, record)) {
            out.Append(item->text);
        } else {
            item->text = Written(out, id, record);
            item->form = FormOf(record);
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
