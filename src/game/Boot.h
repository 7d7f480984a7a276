#pragma once

// The game's boot above every subsystem: the component names of all layers, and the hooks
// through which the lower layers reach the higher ones.
namespace qm::GameTypes {

// Every group's component names, bottom layer first: core, battle (flow, dialogs, placement,
// tower, enemies, behaviours), shop, base camp.
void RegisterAll();

}  // namespace qm::GameTypes

namespace qm::Boot {

// Fills every lower layer's hooks (src/<layer>/Hooks.h) with the calls of the layers above.
// Called by the game's start before anything runs, and by test fixtures that build their own
// runtime; calling it again assigns the same hooks.
void Install_hooks();

}  // namespace qm::Boot
