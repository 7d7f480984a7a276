/*
 * Works out a reduced price and reads the discount's time stamp; at rate 0.3 a price of 999 gives
 * 699.3, which the text conversion turns into 699.
 */
#include "lobby/Lobby_shop_discount.h"

#include "core/tool.h"
#include "playerdata/TimeManager_stamp.h"

namespace qm::Lobby_shop_discount {

int getDiscountId() {
    return -1;
}

float discounted_price(float price) {
    return tool::ToFloat(tool::StrF0((1 - discount_amount) * price));
}

engine::Task<bool> isFinish() {
    return TimeManager_stamp::isFinish("discount", kPeriodSec);
}

engine::Task<int64_t> leftSec() {
    return TimeManager_stamp::leftSec("discount", kPeriodSec);
}

}  // namespace qm::Lobby_shop_discount
