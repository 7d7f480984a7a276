#pragma once

#include "engine/GameObject.h"
#include "engine/Statics.h"

// The "tower" tab of the life-stone window: pages through the owned life towers (the one
// shown is at once the one used in battle), draws the six attribute slots with their five
// magic-stone slots each, and holds the stone list (Lobby_lifestone_tower_magicstone).
namespace qm::Lobby_lifestone_tower {

// The life tower shown (its unit id); -1 until the window first opens.
inline int focused_tower_id = -1;
inline const engine::StartValues startValues{focused_tower_id};

// The tab panel (null when the layout lacks it).
engine::GameObject* tr();

// Redraws the whole tab: tower, page buttons and dots, slot grid, labels, stone list.
void SetUI();
void Press_previous();
void Press_next();
// A slot of the grid: opens the magic-stone dialog in equip mode for that attribute slot.
void Press_slot(int slot_id);
// The life tower's picture: opens its detail.
void Press_tower_detail();
// Makes the shown life tower the one used in battle.
void Press_equip();
// Opens the magic-stone dialog in merge mode.
void Press_stone();

void SetUI_tower();
void SetUI_icon();
void SetUI_pageBtns();
void SetUI_pagePoints();
void SetUI_slots();
void SetUI_btns();

}  // namespace qm::Lobby_lifestone_tower
