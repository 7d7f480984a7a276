#include "ServiceFixture.h"
#include "services/LocalReviewManager.h"

namespace {

using namespace services;

class ReviewPromptTest : public svctest::ServiceTest {
  protected:
    ReviewFlowResult Request() {
        return Await<ReviewFlowResult>([&](auto cb) { review.RequestReviewFlow(cb); });
    }
    ReviewErrorCode Launch(const ReviewInfo& info) {
        return Await<ReviewErrorCode>([&](auto cb) { review.LaunchReviewFlow(info, cb); });
    }
    LocalReviewManager review{0};
};

TEST_F(ReviewPromptTest, ARequestedFlowLaunchesOnePromptAndBothAreRecorded) {
    ReviewFlowResult flow = Request();
    ASSERT_EQ(flow.error, ReviewErrorCode::NoError);
    ASSERT_TRUE(flow.info);
    EXPECT_EQ(Launch(*flow.info), ReviewErrorCode::NoError);
    EXPECT_EQ(Launch(*flow.info), ReviewErrorCode::InvalidRequest) << "an information launches once";
    EXPECT_EQ(Launch(ReviewInfo{999}), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(review.shownCount(), 1);
    // Refused launches are recorded too: one request and three launches make four records, though
    // only one prompt was shown.
    ASSERT_EQ(review.records().size(), 4u);
    EXPECT_EQ(review.records()[0].kind, "request");
    EXPECT_EQ(review.records()[1].kind, "launch");
    EXPECT_EQ(review.records()[0].timeMs, svctest::kStartMs);
    EXPECT_TRUE(engine::LogContains("Store review prompt shown"));
}

TEST_F(ReviewPromptTest, AFailedRequestAnswersItsErrorAndNoInformation) {
    review.FailNextRequest(ReviewErrorCode::PlayStoreNotFound);
    ReviewFlowResult flow = Request();
    EXPECT_EQ(flow.error, ReviewErrorCode::PlayStoreNotFound);
    EXPECT_FALSE(flow.info);
    // A failed request leaves a record with its error, so the history is not limited to successes.
    EXPECT_EQ(review.records().back().result, ReviewErrorCode::PlayStoreNotFound);
    EXPECT_EQ(Request().error, ReviewErrorCode::NoError) << "only the next request fails";
    EXPECT_EQ(review.shownCount(), 0);
}

}  // namespace
