#include "battle/Enemies.h"

namespace qm {

Enemies* Enemies::Get() { return nullptr; }
void Enemies::Init() {}
void Enemies::Start_wave() {}
void Enemies::Add(int, Enemy&) {}
void Enemies::Remove(int) {}
void Enemies::Pause() {}
void Enemies::Pause_spawn() { isAbleSpawn = false; }
void Enemies::Resume_spawn() { isAbleSpawn = true; }
void Enemies::Pause_agentAll() {}
void Enemies::Resume_agents() {}
void Enemies::RepathAgents() {}
void Enemies::Set_targetBaseAll() {}
void Enemies::Add_resist_cloaking_enemy(Enemy&) {}
void Enemies::Remove_resist_cloaking_enemy(Enemy&) {}
bool Enemies::isResisted_cloaking_enemy(Enemy&) const { return false; }
void Enemies::End() {}
engine::GameObject* Enemies::tr() const { return nullptr; }
int Enemies::count() const { return 0; }

}  // namespace qm
