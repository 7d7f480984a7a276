#pragma once

namespace qm {
class Enemy;
}

// The battle's minimap: the life tower, the spawn points and one dot per live enemy.
namespace qm::Minimap {

inline bool isActive = false;

void Init();
void Add_enemy(int uId, Enemy& enemy);
void Remove_enemy(int uId);
void End();

}  // namespace qm::Minimap
