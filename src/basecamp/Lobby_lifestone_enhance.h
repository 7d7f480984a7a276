#pragma once

#include "engine/GameObject.h"
#include "engine/Task.h"

// The research tab of the life-stone window: one fixed row per research of the sheet
// (children of "layout/enhance/scrollview/viewport/content" named by research id), each level
// bought with "stone_energy" for its level + 1, and the research levels the battle reads.
namespace qm::Lobby_lifestone_enhance {

// The research list (null when the layout lacks it).
engine::GameObject* trContent();

// Redraws every research row, then the energy-stone balance.
void SetUI_items();
// Fills one row with its research: locked below its account level, else name, level and cost.
void SetUI_item(engine::GameObject& row, int id);
// The price of the research's next level: its level + 1.
int price(int id);
// Buys one level of a research when it is open, below its maximum and affordable.
engine::Task<void> Press_research(int id);

// The research levels by key, as the battle and the stat assembly read them.
float hp();
float atk();
float critical_rate();
float produce_life();
// The research level of "enemy_hp_reduce".
float reduce_enemy_hp();
// The research level of "enemy_speed_reduce".
float reduce_enemy_speed();

}  // namespace qm::Lobby_lifestone_enhance
