#include "accounts/zavod_post.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "accounts/zavod.h"
#include "core/configs.h"
#include "core/tool.h"
#include "engine/device/Device.h"

namespace qm::zavod_post {
namespace {

// A 32-bit integer of the answer, or nothing when the value is missing or of another type.
std::optional<int> Int32Of(const nlohmann::json& values, const char* key) {
    if (!values.is_object() || !values.contains(key)) return std::nullopt;
    const nlohmann::json& v = values.at(key);
    if (!v.is_number_integer()) return std::nullopt;
    int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

std::string tableCode() {
    if (!config_system::isLive()) return tableCode_test;
    if (engine::Device::ApplicationId().find("tessaly") != std::string::npos) return tableCode_partner;
    return tableCode_live;
}

engine::Task<int> get_itemCount() {
    return zavod::Call<int>(
        "POST COUNT", zavod::Counter::Call,
        [](services::Plugin& p, services::AnswerCallback cb) { p.Inbox().Count(tableCode(), std::move(cb)); },
        [](const services::Answer& a) {
            std::optional<int> count = zavod::IsSuccess(a) ? Int32Of(a.values, "Count") : std::nullopt;
            if (!count) {
                tool::tshow("get item count. Fail");
                return 0;
            }
            return *count;
        },
        0);
}

}  // namespace qm::zavod_post
