/*
 * Maps layer names to ids through one table of 32 strings, in which an empty string marks an id
 * without a name. Lookups by name scan the table in id order. Adding a name and building a mask
 * both go through that lookup, so a name already present keeps its id.
 */
#include "engine/Layers.h"

#include <array>

#include "engine/Statics.h"

namespace engine::Layers {
namespace {
std::array<std::string, kCount>& Table() {
    static std::array<std::string, kCount> t = [] {
        std::array<std::string, kCount> a{};
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "nav";
        a[9] = "unit";
        a[10] = "touch";
        a[11] = "enemy";
        a[12] = "enemy_hitbox";
        a[13] = "bullet";
        a[14] = "field";
        a[15] = "block";
        return a;
    }();
    static const StartValues startValues{t};
    return t;
}
}  // namespace

int Id(std::string_view name) {
    auto& t = Table();
    for (int i = 0; i < kCount; ++i)
        if (!t[i].empty() && t[i] == name) return i;
    return -1;
}

std::string Name(int id) {
    return id >= 0 && id < kCount ? Table()[id] : std::string();
}

int Add(std::string_view name) {
    if (int id = Id(name); id >= 0) return id;
    auto& t = Table();
    // Ids 3, 6 and 7 have no name either, but added names start at 16 and leave them alone.
    for (int i = 16; i < kCount; ++i)
        if (t[i].empty()) {
            t[i] = std::string(name);
            return i;
        }
    return -1;
}

unsigned Mask(std::initializer_list<std::string_view> names) {
    unsigned m = 0;
    // The sign test comes before the shift, as shifting by -1 is undefined. "touch" (10) and
    // "bullet" (13) give 1024 + 8192 = 9216.
    for (auto n : names)
        if (int id = Id(n); id >= 0) m |= 1u << id;
    return m;
}

}  // namespace engine::Layers
