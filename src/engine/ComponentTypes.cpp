/*
 * Keeps one table of builders by type name, made on first use, which registration writes and
 * lookups read.
 */
#include "engine/ComponentTypes.h"

#include <map>

#include "engine/Statics.h"

namespace engine::ComponentTypes {
namespace {
std::map<std::string, Builder, std::less<>>& Table() {
    static std::map<std::string, Builder, std::less<>> table;
    static const StartValues startValues{table};
    return table;
}
}  // namespace

void Register(std::string typeName, Builder builder) {
    Table()[std::move(typeName)] = std::move(builder);
}

// The pointer outlasts later registrations, as map entries do not move; registering the name again
// replaces the builder behind it.
const Builder* Find(std::string_view typeName) {
    auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [name, b] : Table()) out.push_back(name);
    return out;
}

}  // namespace engine::ComponentTypes
