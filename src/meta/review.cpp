/*
 * Asks for a store review once the player has cleared enough stages. Show checks isAble and then
 * runs Process, which requests the flow and launches it from the callback. The "review" stamp is
 * checked whatever the callback reports.
 */
#include "meta/review.h"

#include "core/tool.h"
#include "playerdata/TimeManager_stamp.h"
#include "playerdata/userData_stats.h"
#include "services/LocalReviewManager.h"
#include "services/Services.h"

namespace qm::review {

void Show() {
    if (isAble()) Process();
}

bool isAble() {
    // Stage id 5 is not enough; 6 is the first that passes.
    return userData::cleared_stage_id_general() > 5;
}

void Process() {
    services::Services* svc = services::Services::Current();
    if (!svc) return;
    services::ReviewManager& manager = svc->reviewManager();
    // The callback holds the manager by reference, so the manager has to live until the result
    // arrives.
    manager.RequestReviewFlow([&manager](const services::ReviewFlowResult& result) {
        if (result.error != services::ReviewErrorCode::NoError || !result.info) return;
        manager.LaunchReviewFlow(*result.info, [](services::ReviewErrorCode) {});
    });
    TimeManager_stamp::Check("review", 0).Detach();
    tool::tshow("<color=red>>>>>> show. review. </color>");
}

}  // namespace qm::review
