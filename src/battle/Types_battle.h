#pragma once

#include "core/GameTypes.h"

// The battle's component names that layout and template files may use; game/Boot.cpp registers
// them once per run.
namespace qm::GameTypes {

void RegisterBattle();       // battle flow, map, HUD
void RegisterDialogs();      // result, sweep, tutorial
void RegisterPlacement();    // deck, placement, placed units
void RegisterTower();        // stats, experience, upgrades, life tower
void RegisterEnemies();      // waves, enemies, buffs, bullets
void RegisterBehavioursA();  // unit behaviours
void RegisterBehavioursB();  // unit behaviours

}  // namespace qm::GameTypes
