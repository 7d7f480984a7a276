#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Value.h"
#include "playerdata/KeyCodes.h"
#include "playerdata/userData.h"

// The save text of one item store, kept from one save to the next. Each item's finished text
// ("id":{record}) is kept with the record it was written from, in a compact form of its own. A
// save compares every record of the store with its form, writes again only the items that
// differ or are new, drops the ones no longer there, and joins the texts in the store's order.
// The bytes are always those SaveText writes for the whole store: the comparison is strict
// (the same kinds, floats by their bits), so no change to a record, wherever in the game it
// was made, can leave an old text in the save, and nothing has to mark a record as changed.
// Most saves change a few items of a store of a thousand, so a save costs a walk over the
// records instead of writing them. Main thread only; one per store that is saved (zavod_data
// keeps them).
namespace qm {

class SaveText;

class ItemStoreText {
  public:
    // The save text of `store` as it is now, its texts through `codes` (null: as they are).
    std::string Build(const userData::ItemStore& store, const KeyCodes::Table* codes);

    // Items whose text the last Build wrote anew (the rest were kept).
    size_t written() const { return written_; }

  private:
    struct Item {
        int id = 0;
        std::string form;  // the record the text was written from, in a compact form
        std::string text;  // "id":{...}, with the codes applied
    };
    // A category's items in the order of the last save, so that a save of a store whose order
    // has not changed meets each one where it left it.
    using Category = std::vector<Item>;

    void WriteCategory(SaveText& out, const tsl::ordered_map<int, userData::ItemStats>& byId, Category& kept);
    // Writes `record` anew and answers its text.
    std::string Written(SaveText& out, int id, const Dict& record);

    const KeyCodes::Table* codes_ = nullptr;
    std::unordered_map<std::string, Category> categories_;
    size_t size_ = 0;  // bytes of the last text, the likely size of the next
    size_t written_ = 0;
};

}  // namespace qm
