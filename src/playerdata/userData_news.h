#pragma once

#include <tsl/ordered_map.h>

#include "engine/Statics.h"

// The read states of the news list: news id -> state. Nothing writes a state yet, so the map
// stays as its static set-up makes it, empty; its key-value form is "data_news" (tag
// "dic_int_int").
namespace qm::userData_news {

inline tsl::ordered_map<int, int> data;
inline const engine::StartValues startValues{data};

// Replaces the map with a new empty one.
void Init();
// The stored map when the store holds "data_news", else a new empty map; a stored value that
// cannot be read is logged and answers an empty map.
void Load();
// Writes the map under "data_news"; a failed write is logged.
void Save();
// Deletes "data_news" from the store and empties the map.
void Reset();

}  // namespace qm::userData_news
