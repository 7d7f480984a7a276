/*
 * Each successful request puts a fresh id into open_, and a launch succeeds only by taking that id
 * out again. Both settle and record their result inside the call, then hand the callback to
 * delivery_.
 */
#include "services/LocalReviewManager.h"

#include "engine/Log.h"
#include "engine/Time.h"

namespace services {

void LocalReviewManager::RequestReviewFlow(std::function<void(const ReviewFlowResult&)> cb) {
    ReviewFlowResult result;
    result.error = failNext_;
    // Clearing this limits a forced error to one request, which opens no id.
    failNext_ = ReviewErrorCode::NoError;
    if (result.error == ReviewErrorCode::NoError) {
        result.info = ReviewInfo{nextId_++};
        open_.insert(result.info->id);
    }
    records_.push_back({"request", result.error, engine::DeviceClock::UtcNowMs()});
    delivery_.Post([cb = std::move(cb), result] {
        if (cb) cb(result);
    });
}

void LocalReviewManager::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> cb) {
    // The erase both checks and uses up the id: it returns 1 the first time and 0 on a repeat.
    ReviewErrorCode result =
        open_.erase(info.id) == 1 ? ReviewErrorCode::NoError : ReviewErrorCode::InvalidRequest;
    records_.push_back({"launch", result, engine::DeviceClock::UtcNowMs()});
    if (result == ReviewErrorCode::NoError) {
        ++shown_;
        engine::LogInfo("Store review prompt shown (stand-in)");
    }
    delivery_.Post([cb = std::move(cb), result] {
        if (cb) cb(result);
    });
}

}  // namespace services
