/*
 * Swaps whole quoted texts by hash lookup, either one at a time through Map or over a finished
 * JSON text in a single pass through Replace.
 */
#include "playerdata/KeyCodes.h"

namespace qm::KeyCodes {

Pairs Inverse(const Pairs& pairs) {
    Pairs out;
    out.reserve(pairs.size());
    for (const auto& [a, b] : pairs) out.emplace_back(b, a);
    return out;
}

Table::Table(const Pairs& pairs) {
    // The map holds views, so the characters behind the pairs must outlive the table. If two pairs
    // share a left side, the first one stays.
    for (const auto& [from, to] : pairs) map_.emplace(from, to);
}

std::string_view Table::Map(std::string_view text) const {
    auto it = map_.find(text);
    return it == map_.end() ? text : it->second;
}

std::string Table::Replace(std::string_view raw) const {
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        size_t open = raw.find('"', i);
        if (open == std::string_view::npos) {
            out.append(raw.substr(i));
            break;
        }
        out.append(raw.substr(i, open - i));
        // One JSON string: find its closing quotation mark, stepping over escapes.
        size_t end = open + 1;
        while (end < raw.size() && raw[end] != '"') end += raw[end] == '\\' ? 2 : 1;
        if (end >= raw.size()) {  // not JSON; leave the rest as it is
            out.append(raw.substr(open));
            break;
        }
        // Map sees the text still escaped, so a text written with escapes matches only a pair
        // spelled the same way.
        out += '"';
        out.append(Map(raw.substr(open + 1, end - open - 1)));
        out += '"';
        i = end + 1;
    }
    return out;
}

}  // namespace qm::KeyCodes
