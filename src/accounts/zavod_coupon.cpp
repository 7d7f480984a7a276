/*
 * Redeems a coupon code and converts the backend's item list into reward records. Read accepts the
 * list as a whole or not at all: one malformed item discards the records already built. An empty
 * list is a success without rewards and differs from nullopt, which means failure.
 */
#include "accounts/zavod_coupon.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "backend/zavod.h"
#include "core/tool.h"

namespace qm::zavod_coupon {
namespace {

using Rewards = std::optional<std::vector<reward_record>>;

// Checks the range before the cast, because casting an out-of-range double to int is undefined.
// 2.9 gives 2 and -2.9 gives -2; NaN, infinity and magnitudes above 2147483647 throw, which Read
// turns into nullopt.
int Truncated(double count) {
    if (!std::isfinite(count) || std::fabs(count) > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument("an item count outside 32 bits");
    return static_cast<int>(std::trunc(count));
}

Rewards Read(const services::Answer& a) {
    if (!zavod::IsSuccess(a)) {
        tool::tshow("Coupon Consume Fail : " + a.error);
        return std::nullopt;
    }
    try {
        std::vector<reward_record> rewards;
        // The at() calls throw on a missing key, and get<double> throws on a count that is not a
        // number, so the catch below handles each of these cases.
        const nlohmann::json& items = a.values.at("Items");
        if (!items.is_array()) throw std::invalid_argument("'Items' is not a list");
        for (const nlohmann::json& item : items) {
            const nlohmann::json& itemCode = item.at("item_code");
            // TextOf lets the code arrive as a JSON string or a number: "12" and 12 both become
            // the text 12 before ToInt.
            const std::string code = zavod::TextOf(itemCode);
            const double count = item.at("item_count").get<double>();
            tool::tshow("item_code : " + code + " | item_count : " + zavod::TextOf(item.at("item_count")));
            rewards.push_back(reward_record{
                {"item_type", "resource"}, {"item_id", tool::ToInt(code)}, {"amount", Truncated(count)}});
        }
        tool::tshow("Coupon Consume Success");
        return rewards;
    } catch (const std::exception& e) {
        tool::tshow(std::string("Coupon Consume Fail : ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

engine::Task<std::optional<std::vector<reward_record>>> Consume(std::string couponCode) {
    return zavod::Call<Rewards>(
        "COUPON", zavod::Counter::Call,
        [code = std::move(couponCode)](services::Plugin& p, services::AnswerCallback cb) {
            p.Coupon().Use(code, std::move(cb));
        },
        Read, std::nullopt);
}

}  // namespace qm::zavod_coupon
