#include "battle/Map.h"

namespace qm::Map {

void Init(std::string_view, int) {}
void Make_bg(std::string_view, int) {}
void Make_lifetower(int) {}
void Show_limit(bool) {}
engine::Vec2 pos_base() { return {}; }
engine::Vec2 spawnPoint_random() { return {}; }
void End() {}

}  // namespace qm::Map
