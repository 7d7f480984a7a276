#pragma once

#include <string>
#include <vector>

// The magic-stone slots that the life towers share: six attribute slots (0 "fire", 1 "ice",
// 2 "air", 3 "nature", 4 "light", 5 "spirit") of five stone slots each. A slot key is
// "<attribute slot>_<stone slot>" ("3_0" is the first nature slot); its content is the player
// statistics entry "LIFE_TOWER_SLOT_" + slot key, the unique id of the owned magic stone
// there. A slot is occupied when the entry exists and is 0 or more; emptying removes it.
// Saves nothing: the caller saves with userData::Save_player_stats.
namespace qm::userData_myItems_magicstone {

inline constexpr int kTowerSlots = 6;
inline constexpr int kStoneSlots = 5;

// "<tower_slot_id>_<stone_slot_id>".
std::string SlotKey(int tower_slot_id, int stone_slot_id);

// Every slot value of 0 or more, attribute slot 0..5 outer, stone slot 0..4 inner.
std::vector<int> getEquippedMagicstoneUniqueIds();
bool IsEquippedMagicstoneUniqueId(int unique_id);
// The first stone slot 0..4 of the attribute slot that is empty; -1 when all five are taken.
int GetEmptyMagicstoneSlotId_byTowerSlot(int tower_slot_id);
// The values of 0 or more of one attribute slot, in stone slot order.
std::vector<int> GetMagicstoneUniqueIds_byTowerSlot(int tower_slot_id);
// The stored value; -1 when the entry is missing.
int GetMagicstoneUniqueId_bySlotKey(const std::string& slot_key);
// Adds or overwrites the entry.
void SetMagicstoneUniqueId_toSlotKey(int unique_id, const std::string& slot_key);
bool IsStone_inSlotKey(const std::string& slot_key);
// Removes the entry when present.
void SetEmpty_bySlotKey(const std::string& slot_key);
// The first slot key, in the order above, holding the id; "" when none.
std::string Get_slotKey_byUniqueId(int unique_id);
// Owned magic stones, in store order, that sit in no slot and whose sheet attribute is
// attribute_key ("fire", "ice", ...).
std::vector<int> GetNotEquippedMagicstoneUniqueIds_byAttribute(const std::string& attribute_key);

}  // namespace qm::userData_myItems_magicstone
