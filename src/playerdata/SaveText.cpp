/*
 * Writes values as JSON straight into one output buffer, going from Store through Item and Record
 * to Write, which calls itself for nested values. Each writer asks the buffer for enough room,
 * writes through the raw pointer and commits the position it reached. Two caches spare repeated
 * work within one instance: quoted texts, found by Find and copied by Text, and number texts, kept
 * by Float. Key codes apply to member names and string values, not to ids or instants.
 */
#include "playerdata/SaveText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace qm {
namespace {

using engine::JsonText::kNumberRoom;
using engine::JsonText::Number;
using engine::JsonText::QuotedRoom;

// The first and last 8 bytes of a text (fewer when it is shorter), which tell a text of up to
// 16 bytes from every other of its size.
void Ends(std::string_view s, uint64_t& head, uint64_t& tail) {
    // Above 8 bytes the two halves may overlap, which is harmless: together they still cover every
    // byte up to a size of 16.
    const size_t n = s.size();
    head = tail = 0;
    if (n >= 8) {
        std::memcpy(&head, s.data(), 8);
        std::memcpy(&tail, s.data() + n - 8, 8);
    } else if (n >= 4) {
        // Five bytes such as "range" give "rang" and "ange".
        uint32_t x, y;
        std::memcpy(&x, s.data(), 4);
        std::memcpy(&y, s.data() + n - 4, 4);
        head = x;
        tail = y;
    } else if (n > 0) {
        // First, middle and last byte cover sizes 1 to 3. "a" and "aaa" come out alike here, so
        // Find compares the size too.
        head = static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[n / 2]) << 8 |
               static_cast<unsigned char>(s[n - 1]) << 16;
    }
}

// Asks for the members of the next record while this one is written: a store of a thousand
// items spreads them over more memory than the caches keep.
template <class It>
void Prefetch(It next, It end) {
    // The last item has no successor, and `next` must not be dereferenced then.
    if (next == end) return;
    for (const auto& member : next->second) __builtin_prefetch(&member);
}

}  // namespace

SaveText::SaveText(const KeyCodes::Table* codes, size_t expected) : codes_(codes), out_(expected) {}

std::string SaveText::Whole(const userData::ItemStore& store, const KeyCodes::Table* codes) {
    SaveText text(codes, ExpectedSize(store));
    text.Store(store);
    return text.Take();
}

// An estimate, not a bound: 10 items in all give 64 + 1920 = 1984 bytes.
size_t SaveText::ExpectedSize(const userData::ItemStore& store) {
    size_t items = 0;
    for (const auto& [category, byId] : store) items += byId.size();
    return 64 + 192 * items;
}

void SaveText::Quoted(std::string_view text) {
    out_.Commit(engine::JsonText::Quoted(out_.Room(QuotedRoom(text.size())), text));
}

// Answers the slot with the text's finished quoted form, adding it on first sight. Null means the
// text is too long or the cache is full, and the caller has to quote it itself.
const SaveText::Slot* SaveText::Find(std::string_view text) {
    const size_t n = text.size();
    if (n > kLongestCached) return nullptr;
    uint64_t head, tail;
    Ends(text, head, tail);
    uint64_t h = (head ^ 0x9e3779b97f4a7c15u) * 0xbf58476d1ce4e5b9u ^ (tail + n) * 0x94d049bb133111ebu;
    // The middle of a longer text too, so texts alike at both ends spread over the slots.
    for (size_t k = 8; k + 8 < n; k += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + k, 8);
        h = (h ^ word) * 0xbf58476d1ce4e5b9u;
    }
    // The shift folds high bits into the low ones that the mask keeps. The mask needs kSlots to be
    // a power of two.
    size_t i = (h ^ h >> 31) & (kSlots - 1);
    // Linear probing that stops at a free slot, so kCached has to stay below kSlots or a new text
    // could circle forever.
    for (; slots_[i].taken; i = (i + 1) & (kSlots - 1)) {
        const Slot& slot = slots_[i];
        // Up to 16 bytes, head, tail and size settle equality; only longer texts need the full
        // comparison.
        if (slot.head == head && slot.tail == tail && slot.size == n && (n <= 16 || slot.from == text))
            return &slot;
    }
    // Texts already cached are still found above; only new ones are turned away.
    if (cached_ == kCached) return nullptr;
    // A text not seen before in this save: quoted once into the cache.
    const std::string_view mapped = codes_ ? codes_->Map(text) : text;
    // Kept as an offset, because a later resize may move the cache's memory.
    const size_t at = cache_.size();
    cache_.resize(at + std::max(kCopy, QuotedRoom(mapped.size())));
    const size_t quoted =
        static_cast<size_t>(engine::JsonText::Quoted(cache_.data() + at, mapped) - cache_.data()) - at;
    // Shrinks to the real length but never below kCopy, so that Text can read kCopy bytes from any
    // entry without leaving the cache.
    cache_.resize(at + std::max(kCopy, quoted));
    ++cached_;
    // Filed under the text before mapping, while the cached bytes are the mapped one, so a hit
    // skips the code lookup as well.
    slots_[i] = {head,
                 tail,
                 static_cast<uint32_t>(n),
                 true,
                 text,
                 static_cast<uint32_t>(at),
                 static_cast<uint32_t>(quoted)};
    return &slots_[i];
}

// A `before` or `after` of 0 writes nothing. Without codes, "hp" with a comma and a colon commits
// 6 bytes: the comma, four for the quoted name, the colon.
void SaveText::Text(std::string_view text, char before, char after) {
    const Slot* slot = Find(text);
    if (!slot) {
        if (before) out_.Put(before);
        Quoted(codes_ ? codes_->Map(text) : text);
        if (after) out_.Put(after);
        return;
    }
    const char* from = cache_.data() + slot->at;
    // Room for the whole fixed-size copy, which may write past a short text; only the bytes up to
    // `at` are committed, and the next write covers the rest.
    char* at = out_.Room(std::max<size_t>(kCopy, slot->quoted) + 2);
    if (before) *at++ = before;
    if (slot->quoted <= kCopy)
        std::memcpy(at, from, kCopy);
    else
        std::memcpy(at, from, slot->quoted);
    at += slot->quoted;
    if (after) *at++ = after;
    out_.Commit(at);
}

void SaveText::MemberName(std::string_view name, bool first) {
    Text(name, first ? 0 : ',', ':');
}

void SaveText::IdName(int64_t id, bool first) {
    // The extra 4 bytes are the comma, two quotation marks and the colon.
    char* at = out_.Room(kNumberRoom + 4);
    if (!first) *at++ = ',';
    *at++ = '"';
    at = Number(at, id);
    *at++ = '"';
    *at++ = ':';
    out_.Commit(at);
}

void SaveText::Float(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The top 8 bits pick one of 256 entries; a different float landing on the same entry replaces
    // it.
    FloatText& known = floats_[(bits * 0x9e3779b1u) >> 24];
    char* at = out_.Room(kNumberRoom);
    // Compared by bits, so 0 and -0 keep their own texts. Size 0 marks an unused entry, which zero
    // bits alone could not tell from the number 0.
    if (known.size == 0 || known.bits != bits) {
        const size_t size = static_cast<size_t>(Number(at, v) - at);
        // Too long for an entry: it is committed as written, and the entry keeps its earlier
        // number.
        if (size > kFloatText) return out_.Commit(at + size);
        known.bits = bits;
        known.size = static_cast<uint8_t>(size);
        std::memcpy(known.text, at, size);
    } else {
        // Copies the full entry at a fixed size; the commit below counts only the real length.
        std::memcpy(at, known.text, kFloatText);
    }
    out_.Commit(at + known.size);
}

void SaveText::Write(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            out_.Append("null");
            break;
        case Value::Kind::Bool:
            out_.Append(v.AsBool() ? "true" : "false");
            break;
        case Value::Kind::Int:
            out_.Commit(Number(out_.Room(kNumberRoom), static_cast<int64_t>(v.AsInt())));
            break;
        case Value::Kind::Long:
            out_.Commit(Number(out_.Room(kNumberRoom), v.AsLong()));
            break;
        case Value::Kind::Float:
            Float(v.AsFloat());
            break;
        case Value::Kind::String:
            Text(v.AsString());
            break;
        case Value::Kind::Instant:
            // As it stands: an instant's text is no name the key codes replace.
            Quoted(v.AsDateTime().ToString14());
            break;
        case Value::Kind::Array: {
            out_.Put('[');
            bool first = true;
            for (const auto& e : v.AsList()) {
                if (!first) out_.Put(',');
                first = false;
                Write(e);
            }
            out_.Put(']');
            break;
        }
        case Value::Kind::Record:
            Record(v.AsDict());
            break;
        case Value::Kind::IdMap: {
            out_.Put('{');
            bool first = true;
            for (const auto& [id, e] : v.AsIntDict()) {
                IdName(id, first);
                first = false;
                Write(e);
            }
            out_.Put('}');
            break;
        }
    }
}

// Writes no comma, so the caller places it. ItemStoreText depends on this to keep an item's text
// and join it at any position.
void SaveText::Item(int64_t id, const Dict& record) {
    IdName(id, true);
    Record(record);
}

void SaveText::Record(const Dict& record) {
    out_.Put('{');
    bool first = true;
    for (const auto& [name, e] : record) {
        MemberName(name, first);
        first = false;
        Write(e);
    }
    out_.Put('}');
}

void SaveText::Store(const userData::ItemStore& store) {
    out_.Put('{');
    bool first = true;
    for (const auto& [category, byId] : store) {
        MemberName(category, first);
        first = false;
        out_.Put('{');
        bool firstItem = true;
        // An iterator loop, because the prefetch needs the item after the current one.
        for (auto it = byId.begin(); it != byId.end(); ++it) {
            const auto& [id, record] = *it;
            Prefetch(std::next(it), byId.end());
            if (!firstItem) out_.Put(',');
            firstItem = false;
            Item(id, record);
        }
        out_.Put('}');
    }
    out_.Put('}');
}

}  // namespace qm
