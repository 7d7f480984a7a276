#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "engine/format/JsonText.h"
#include "playerdata/KeyCodes.h"
#include "playerdata/userData.h"

// The save JSON of the large groups (the item stores), written on the main thread in one pass
// straight into one growing buffer: the same bytes as WriteValueJson through a JsonWriter, at a
// fraction of the cost. Every member name and text value goes through the key codes (when
// given); a short text is mapped, escaped and quoted the first time it comes and copied from
// then on, so a store of a thousand items looks up its two dozen distinct names a few times.
// One SaveText writes one text and lives for one save call.
namespace qm {

class SaveText {
  public:
    // `codes` may be null (texts as they are); `expected` is the likely size in bytes.
    SaveText(const KeyCodes::Table* codes, size_t expected);

    void Store(const userData::ItemStore& store);  // {"category":{"id":{record},...},...}
    void Item(int64_t id, const Dict& record);     // "id":{record}
    void Record(const Dict& record);
    void Write(const Value& v);
    // A member name ("name":), with a comma before it unless it is the first.
    void Name(std::string_view name, bool first) { MemberName(name, first); }
    void Put(char c) { out_.Put(c); }
    void Append(std::string_view text) { out_.Append(text); }

    // Bytes written so far, and what was written since `at` (good until the next write).
    size_t size() const { return out_.size(); }
    std::string_view Since(size_t at) const { return out_.View().substr(at); }

    // The text written.
    std::string Take() { return out_.Take(); }

    // The text of a whole store in one pass. With `codes`, every text (member name or value)
    // goes through the table, as the key-code replacement does to the whole JSON text.
    static std::string Whole(const userData::ItemStore& store, const KeyCodes::Table* codes);

    // The likely size of a store's text, to make room for it at once.
    static size_t ExpectedSize(const userData::ItemStore& store);

  private:
    struct Slot {
        // A text of up to 16 bytes is told by its size and its first and last 8 bytes alone
        // (they overlap); a longer one is compared with `from` as well.
        uint64_t head = 0, tail = 0;
        uint32_t size = 0;
        bool taken = false;
        std::string_view from;        // the text as the record holds it
        uint32_t at = 0, quoted = 0;  // its quoted text in `cache_`
    };
    static constexpr size_t kSlots = 512;         // a power of two
    static constexpr size_t kCached = 384;        // texts kept at most, so probes stay short
    static constexpr size_t kLongestCached = 64;  // longer texts are written each time
    static constexpr size_t kCopy = 32;           // quoted texts this short are copied in one move
    static constexpr size_t kFloatText = 16;      // the longest shortest text of a float is 15 bytes

    // The slot of `text` after the key codes, filled the first time; null when it is not kept.
    const Slot* Find(std::string_view text);
    // `text` after the key codes, quoted, between `before` and `after` (0 for none).
    void Text(std::string_view text, char before = 0, char after = 0);
    void Quoted(std::string_view text);                  // as it stands, without the cache
    void MemberName(std::string_view name, bool first);  // "name": with its comma
    void IdName(int64_t id, bool first);                 // "id": with its comma
    void Float(float v);                                 // from the texts of recent floats when it is there

    const KeyCodes::Table* codes_;
    engine::JsonText::Buffer out_;
    std::array<Slot, kSlots> slots_{};
    size_t cached_ = 0;
    std::string cache_;  // the quoted texts, each in at least kCopy bytes

    // The texts of recent floats by their bits: item stats repeat across a store, and the
    // shortest text of a float costs far more than a copy.
    struct FloatText {
        uint32_t bits = 0;
        uint8_t size = 0;  // 0 for an empty entry
        char text[kFloatText];
    };
    std::array<FloatText, 256> floats_{};
};

}  // namespace qm
