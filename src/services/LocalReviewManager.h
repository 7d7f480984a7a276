#pragma once

#include <set>
#include <string>
#include <vector>

#include "services/Delivery.h"
#include "services/ReviewManager.h"

// The review-prompt stand-in: records every request and launch (with its result and the
// device-clock time) and "shows" the prompt by writing an information line. A review
// information launches once; launching it again, or one that was never handed out, answers
// InvalidRequest. Tests fail the next request with an error code.
namespace services {

class LocalReviewManager : public ReviewManager {
  public:
    struct Record {
        std::string kind;  // "request" or "launch"
        ReviewErrorCode result = ReviewErrorCode::NoError;
        int64_t timeMs = 0;
    };

    explicit LocalReviewManager(double answerDelaySeconds = 0.1) : delivery_(answerDelaySeconds) {}

    void RequestReviewFlow(std::function<void(const ReviewFlowResult&)> cb) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> cb) override;

    void FailNextRequest(ReviewErrorCode error) { failNext_ = error; }
    const std::vector<Record>& records() const { return records_; }
    // Prompts shown so far.
    int shownCount() const { return shown_; }
    Delivery& delivery() { return delivery_; }

  private:
    Delivery delivery_;
    std::vector<Record> records_;
    std::set<uint64_t> open_;
    uint64_t nextId_ = 1;
    int shown_ = 0;
    ReviewErrorCode failNext_ = ReviewErrorCode::NoError;
};

}  // namespace services
