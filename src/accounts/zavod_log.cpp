/*
 * Uploads a snapshot of the waiting log entries and removes them from `data` only after the
 * backend reports success.
 */
#include "accounts/zavod_log.h"

#include <utility>

#include "core/tool.h"

namespace qm::zavod_log {
namespace {

// `sent` is a copy, so entries can be added or replaced in `data` while the request runs.
engine::Task<bool> Upload(TextMap sent) {
    services::LogParams params;
    for (const auto& [key, value] : sent) params.Add(key, value);
    return zavod::Call<bool>(
        "GAME LOG", zavod::Counter::Call,
        [params = std::move(params)](services::Plugin& p, services::AnswerCallback cb) {
            p.GameLog().Save(table_code, params, std::move(cb));
        },
        [sent = std::move(sent)](const services::Answer& a) {
            if (!zavod::IsSuccess(a)) {
                tool::tshow("Fail");
                return false;
            }
            tool::tshow("Success");
            // Compares the value as well as the key: if "3" was sent and the entry has since
            // become "4", it stays for the next upload.
            for (const auto& [key, value] : sent)
                if (auto it = data.find(key); it != data.end() && it->second == value) data.erase(it);
            return true;
        },
        false);
}

}  // namespace

void Set_log() {
    Upload(data).Detach();
}

}  // namespace qm::zavod_log
