#pragma once

#include <cstdint>

#include "engine/Statics.h"
#include "engine/Task.h"

// A timed shop discount: a fixed rate, the price after it and a one-day discount period kept
// as the player-data time stamp "discount". Nothing in the shop uses it and nothing starts a
// period; every price is shown and charged without it. Main thread only.
namespace qm::Lobby_shop_discount {

inline float discount_amount = 0.3f;
inline const engine::StartValues startValues{discount_amount};
// The period's length in seconds.
inline constexpr int kPeriodSec = 86400;

// Always -1.
inline int selected_discount_id() {
    return -1;
}
int getDiscountId();
// (1 - discount_amount) x price as a whole number (formatted with no decimals and read back).
float discounted_price(float price);
// True when the period has run out (a missing stamp counts as long past).
engine::Task<bool> isFinish();
// The whole seconds left in the period; negative once it has run out.
engine::Task<int64_t> leftSec();

}  // namespace qm::Lobby_shop_discount
