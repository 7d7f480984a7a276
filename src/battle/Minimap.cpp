#include "battle/Minimap.h"

namespace qm::Minimap {

void Init() {}
void Add_enemy(int, Enemy&) {}
void Remove_enemy(int) {}
void End() {}

}  // namespace qm::Minimap
