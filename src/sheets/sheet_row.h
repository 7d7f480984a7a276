#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "core/Value.h"
#include "sheets/SheetRecord.h"

// One row of a sheet table, from stored key (the column's name or a key of its own) to
// value. Typed rows hold a 32-bit integer, a 32-bit float or a text per key, always the same
// kind for the same key, and readers take them without conversion; text rows hold every
// cell's text unchanged. An absent text cell stays absent in both kinds.
namespace qm {

using sheet_row = SheetRecord<Value>;
using sheet_text_row = SheetRecord<std::string>;

// A table's rows by row id, in load order.
template <class Row>
using SheetRows = tsl::ordered_map<int, Row>;

}  // namespace qm
