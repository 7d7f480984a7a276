#pragma once

#include "engine/Statics.h"

// The waiting overlay: a full-screen panel over everything that blocks input while an
// awaited step runs. One flag, no nesting count: the first Hide takes it down for all.
// Bound to the panel "waiting" under the interface root on first use.
namespace qm::Waiting {

inline bool isWaiting = false;
inline const engine::StartValues startValues{isWaiting};

void Show();        // the overlay with its "waiting" look; nothing when it is up already
void Show_trans();  // the same with its "waiting_trans" look
void Hide();        // takes it down; nothing when it is down

}  // namespace qm::Waiting
