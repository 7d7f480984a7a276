#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Task.h"

namespace qm {
// One reward: "item_type", "item_id", "amount" (and more for item rewards), boxed values.
using reward_record = Dict;
}  // namespace qm

// Coupon redemption at the backend: a typed code becomes the coupon's resource rewards.
namespace qm::zavod_coupon {

// Redeems `couponCode` as typed: one {"item_type": "resource", "item_id", "amount"} record
// per coupon item, in the backend's order (empty for a coupon without items); nothing when
// the backend refused the code or the request failed. An item code that is not a number
// gives item id 0; a fractional count is cut towards zero.
engine::Task<std::optional<std::vector<reward_record>>> Consume(std::string couponCode);

}  // namespace qm::zavod_coupon
