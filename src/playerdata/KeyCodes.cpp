#include "playerdata/KeyCodes.h"

namespace qm::KeyCodes {

Pairs Inverse(const Pairs& pairs) {
    Pairs out;
    out.reserve(pairs.size());
    for (const auto& [a, b] : pairs) out.emplace_back(b, a);
    return out;
}

std::string Replace(std::string_view raw, const Pairs& pairs) {
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '"') {
            out += raw[i++];
            continue;
        }
        // One JSON string: find its closing quotation mark, stepping over escapes.
        size_t end = i + 1;
        while (end < raw.size() && raw[end] != '"') end += raw[end] == '\\' ? 2 : 1;
        if (end >= raw.size()) {  // not JSON; leave the rest as it is
            out.append(raw.substr(i));
            break;
        }
        std::string_view inner = raw.substr(i + 1, end - i - 1);
        std::string_view with = inner;
        for (const auto& [from, to] : pairs)
            if (inner == from) {
                with = to;
                break;
            }
        out += '"';
        out.append(with);
        out += '"';
        i = end + 1;
    }
    return out;
}

}  // namespace qm::KeyCodes
