#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The platform's in-app review service as the game calls it: request a review flow (it
// answers an error code or a review information object, once, at a later frame), then launch
// the flow with that information. Whether a prompt really shows is the platform's decision.
namespace services {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, InternalError };

// The review information of one requested flow; it launches one prompt.
struct ReviewInfo {
    uint64_t id = 0;
};

struct ReviewFlowResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;  // when there was no error
};

class ReviewManager {
  public:
    virtual ~ReviewManager() = default;
    virtual void RequestReviewFlow(std::function<void(const ReviewFlowResult&)> cb) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> cb) = 0;
};

}  // namespace services
