#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// One record of a sheet table: a map from stored key to cell in insertion order, read like
// an ordered map (find, at, contains, iteration as key and value). The records of one table
// share a single key list, so a record keeps only its cells in a vector by slot and loading a
// row neither copies nor hashes its keys. A record built by hand, or given a key its table
// does not list, gets a key list of its own.
namespace qm {

// The stored keys of a table's records, each with its slot. Records only read a shared list;
// a record that needs another key copies the list first.
class SheetKeys {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    SheetKeys() = default;
    SheetKeys(const SheetKeys& other) : keys_(other.keys_), size_(other.size_) { Reindex(); }
    SheetKeys& operator=(const SheetKeys&) = delete;

    // The slot of `key`, or kNone.
    uint32_t Find(std::string_view key) const {
        auto it = slots_.find(key);
        return it == slots_.end() ? kNone : it->second;
    }
    // The slot of `key`, appended when it is new.
    uint32_t Add(std::string_view key) {
        auto it = slots_.find(key);
        if (it != slots_.end()) return it->second;
        uint32_t slot = size_++;
        slots_.emplace(keys_.emplace_back(key), slot);  // a deque keeps the viewed keys in place
        return slot;
    }
    size_t size() const { return size_; }
    const std::string& operator[](size_t slot) const { return keys_[slot]; }

  private:
    void Reindex() {
        slots_.clear();
        for (size_t i = 0; i < keys_.size(); ++i) slots_.emplace(keys_[i], static_cast<uint32_t>(i));
    }

    std::deque<std::string> keys_;
    uint32_t size_ = 0;  // keys_.size(), which a deque works out from its blocks
    std::unordered_map<std::string_view, uint32_t> slots_;
};

template <class V>
class SheetRecord {
    template <bool Const>
    class Iter;

  public:
    using key_type = std::string;
    using mapped_type = V;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    SheetRecord() = default;
    // An empty record over a table's shared key list (the loaders' start for each row).
    explicit SheetRecord(std::shared_ptr<const SheetKeys> keys) : keys_(std::move(keys)) {
        cells_.resize(keys_->size());
    }
    // A record holding `cells` in the given order (a repeated key keeps its first value).
    SheetRecord(std::initializer_list<std::pair<std::string, V>> cells) {
        for (const auto& [k, v] : cells) emplace(k, v);
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool contains(std::string_view key) const { return Get(key) != nullptr; }
    size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

    // The cell of `key`, or null when the record lacks it.
    const V* Get(std::string_view key) const {
        uint32_t slot = keys_ ? keys_->Find(key) : SheetKeys::kNone;
        if (slot >= cells_.size() || !cells_[slot]) return nullptr;
        return &*cells_[slot];
    }
    V* Get(std::string_view key) { return const_cast<V*>(std::as_const(*this).Get(key)); }

    // The cell of `key`; throws std::out_of_range when the record lacks it, as a map does.
    const V& at(std::string_view key) const {
        if (const V* v = Get(key)) return *v;
        throw std::out_of_range("sheet record without \"" + std::string(key) + "\"");
    }
    V& at(std::string_view key) { return const_cast<V&>(std::as_const(*this).at(key)); }
    // The cell of `key`, added last with a default value when the record lacks it.
    V& operator[](std::string_view key) { return emplace(key, V()).first->second; }

    // Adds the cell last, or leaves the present one unchanged; answers it and whether it was added.
    std::pair<iterator, bool> emplace(std::string_view key, V value) {
        uint32_t slot = keys_ ? keys_->Find(key) : SheetKeys::kNone;
        if (slot < cells_.size() && cells_[slot]) return {iterator(this, slot), false};
        return {iterator(this, Insert(key, slot, std::move(value))), true};
    }
    // Sets the cell, added last when the record lacks it.
    std::pair<iterator, bool> insert_or_assign(std::string_view key, V value) {
        auto [it, added] = emplace(key, value);
        if (!added) *cells_[it.slot_] = std::move(value);
        return {it, added};
    }
    // Sets the cell of `slot` of the shared key list; the loaders fill a row's cells in slot
    // order, so this is the fast way in (present cells stay unchanged, like emplace).
    template <class... Args>
    void Fill(uint32_t slot, Args&&... args) {
        assert(keys_ && slot < keys_->size());
        if (cells_.size() <= slot) cells_.resize(keys_->size());
        std::optional<V>& cell = cells_[slot];
        if (cell) return;
        if (slot > last_ || count_ == 0) {
            cell.emplace(std::forward<Args>(args)...);  // built where it is kept
            last_ = slot;
            ++count_;
        } else {
            Insert((*keys_)[slot], slot, V(std::forward<Args>(args)...));
        }
    }

    // Sets the cells of a record that holds none yet over its shared key list, in rising slot
    // order and each slot once: the loaders' way in, without the checks that Fill makes for
    // every cell. The record counts the cells when the filler goes.
    class Filler {
      public:
        explicit Filler(SheetRecord& record) : record_(record), cells_(record.cells_.data()) {
            assert(record.count_ == 0 && record.keys_ && record.cells_.size() == record.keys_->size());
        }
        Filler(const Filler&) = delete;
        Filler& operator=(const Filler&) = delete;
        ~Filler() {
            record_.count_ = count_;
            record_.last_ = last_;
        }
        template <class... Args>
        void Set(uint32_t slot, Args&&... args) {
            assert(slot < record_.cells_.size() && (count_ == 0 || slot > last_));
            cells_[slot].emplace(std::forward<Args>(args)...);  // built where it is kept
            last_ = slot;
            ++count_;
        }

      private:
        SheetRecord& record_;
        std::optional<V>* cells_;
        uint32_t count_ = 0;
        uint32_t last_ = 0;
    };
    // The key list the record reads its slots from (shared by a table's records), or null.
    const SheetKeys* keyList() const { return keys_.get(); }

    // Removes the cell of `key`; answers 1 when there was one.
    size_t erase(std::string_view key) {
        uint32_t slot = keys_ ? keys_->Find(key) : SheetKeys::kNone;
        if (slot >= cells_.size() || !cells_[slot]) return 0;
        cells_[slot].reset();
        --count_;
        return 1;
    }
    void clear() {
        for (auto& c : cells_) c.reset();
        count_ = 0;
    }

    iterator find(std::string_view key) {
        const V* v = std::as_const(*this).Get(key);
        return v ? iterator(this, keys_->Find(key)) : end();
    }
    const_iterator find(std::string_view key) const {
        const V* v = Get(key);
        return v ? const_iterator(this, keys_->Find(key)) : end();
    }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, static_cast<uint32_t>(cells_.size())); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, static_cast<uint32_t>(cells_.size())); }

    // The same cells in the same order.
    bool operator==(const SheetRecord& o) const {
        if (count_ != o.count_) return false;
        for (auto a = begin(), b = o.begin(); a != end(); ++a, ++b)
            if (a->first != b->first || a->second != b->second) return false;
        return true;
    }

  private:
    // A key and its cell as iteration shows them.
    template <bool Const>
    struct Entry {
        const std::string& first;
        std::conditional_t<Const, const V&, V&> second;
    };

    // Walks the present cells in slot order, which is their insertion order.
    template <bool Const>
    class Iter {
      public:
        using Record = std::conditional_t<Const, const SheetRecord, SheetRecord>;
        using value_type = Entry<Const>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iter() = default;
        Iter(Record* record, uint32_t slot) : record_(record), slot_(slot) { Skip(); }
        Iter(const Iter& o) : record_(o.record_), slot_(o.slot_) {}
        Iter& operator=(const Iter& o) {
            record_ = o.record_;
            slot_ = o.slot_;
            entry_.reset();
            return *this;
        }
        operator Iter<true>() const requires(!Const) { return Iter<true>(record_, slot_); }

        const value_type& operator*() const {
            entry_.emplace(value_type{(*record_->keys_)[slot_], *record_->cells_[slot_]});
            return *entry_;
        }
        const value_type* operator->() const { return &**this; }
        Iter& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iter& o) const { return slot_ == o.slot_ && record_ == o.record_; }

      private:
        friend class SheetRecord;
        void Skip() {
            while (slot_ < record_->cells_.size() && !record_->cells_[slot_]) ++slot_;
        }
        Record* record_ = nullptr;
        uint32_t slot_ = 0;
        mutable std::optional<value_type> entry_;
    };

    // Adds a cell that the record lacks, keeping slot order equal to insertion order: a new
    // last cell goes to its slot (a key the list lacks is appended to the list, copied first
    // when other records share it); an earlier slot gets a key list of this record's own,
    // laid out in the record's order.
    uint32_t Insert(std::string_view key, uint32_t slot, V value) {
        if (slot == SheetKeys::kNone || (count_ > 0 && slot < last_)) {
            if (slot != SheetKeys::kNone)
                Relayout();
            else if (!keys_ || keys_.use_count() > 1)
                Own();
            slot = const_cast<SheetKeys&>(*keys_).Add(key);
        }
        if (cells_.size() <= slot) cells_.resize(slot + 1);
        cells_[slot].emplace(std::move(value));
        last_ = count_ == 0 ? slot : std::max(last_, slot);
        ++count_;
        return slot;
    }
    // A private copy of the key list.
    void Own() { keys_ = keys_ ? std::make_shared<SheetKeys>(*keys_) : std::make_shared<SheetKeys>(); }
    // A private key list holding only the present keys, in order.
    void Relayout() {
        auto keys = std::make_shared<SheetKeys>();
        std::vector<std::optional<V>> cells;
        cells.reserve(count_ + 1);
        for (uint32_t s = 0; s < cells_.size(); ++s)
            if (cells_[s]) {
                keys->Add((*keys_)[s]);
                cells.push_back(std::move(cells_[s]));
            }
        keys_ = std::move(keys);
        cells_ = std::move(cells);
        last_ = count_ == 0 ? 0 : count_ - 1;
    }

    std::shared_ptr<const SheetKeys> keys_;
    std::vector<std::optional<V>> cells_;  // by slot; absent past the end
    uint32_t count_ = 0;                   // present cells
    uint32_t last_ = 0;                    // the highest present slot
};

}  // namespace qm
