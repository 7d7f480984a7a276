// The store-review prompt: who is asked, and what one ask does with the platform's review
// service and the "review" stamp.
#include <gtest/gtest.h>

#include "economy/EconomyGame.h"
#include "meta/review.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData_stats.h"
#include "services/LocalReviewManager.h"

using namespace qm;

namespace {

class Review : public qmtest::EconomyGame {
  protected:
    services::LocalReviewManager& manager() { return svc().reviewManager(); }
    // Counts what the local review service has recorded under one kind: "request" for asking for a
    // flow, "launch" for showing it.
    size_t Count(const char* kind) {
        size_t n = 0;
        for (const auto& r : manager().records()) n += r.kind == kind;
        return n;
    }
};

TEST_F(Review, OnlyAPlayerPastGeneralStageSixIsAskedAndEveryQualifyingClearAsksAgain) {
    struct Case {
        int cleared;
        bool able;
    } cases[] = {{-1, false}, {5, false}, {6, true}, {30, true}};
    // The records pile up over the cases, so the expected count is a running total: 0, 0, 1, 2.
    // The second qualifying clear raises it again, so the stamp written by the first does not hold
    // back another ask.
    int asked = 0;
    for (const Case& c : cases) {
        userData::cleared_stage_id_general(c.cleared);
        EXPECT_EQ(review::isAble(), c.able) << c.cleared;
        review::Show();
        game.WaitReal(0.5);
        if (c.able) ++asked;
        EXPECT_EQ(Count("request"), static_cast<size_t>(asked)) << c.cleared;
        EXPECT_EQ(Count("launch"), static_cast<size_t>(asked)) << "each flow is launched";
    }
    EXPECT_TRUE(TimeManager_stamp::isKey("review"));
}

TEST_F(Review, AFailedRequestEndsSilentlyAfterTheStampIsWritten) {
    userData::cleared_stage_id_general(10);
    // The failure is armed before Process, since it applies to the next request. The request is
    // still recorded, but no launch follows, and the stamp does not depend on the outcome.
    manager().FailNextRequest(services::ReviewErrorCode::PlayStoreNotFound);
    review::Process();
    game.WaitReal(0.5);
    EXPECT_TRUE(TimeManager_stamp::isKey("review"));
    EXPECT_EQ(Count("request"), 1u);
    EXPECT_EQ(Count("launch"), 0u);
    EXPECT_EQ(manager().shownCount(), 0);
}

}  // namespace
