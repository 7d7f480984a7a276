#pragma once

#include <string>

#include "engine/Statics.h"
#include "sheets/sheet_row.h"

// The news table: no sheet fills it, so it stays empty for the whole run and the news list
// never shows an item. A row would hold the news text under the stored language keys and a
// reward pair cell "reward".
namespace qm::json_news {

inline SheetRows<sheet_text_row> data;
inline const engine::StartValues startValues{data};

// The number of news rows (always 0).
inline int count() {
    return static_cast<int>(data.size());
}
// The news text in the current language.
std::string desc(int id);
// "null" for an empty reward cell, the part before "_" when it has one, else the whole cell.
std::string reward_type(int id);
// The part after "_", or "null" when the cell is empty or has no "_".
std::string reward_value(int id);

}  // namespace qm::json_news
