/*
 * Answers dependency checks with a preset status, or once with a queued error, and makes the
 * default instance only after a check found Available. Each result is settled during the call;
 * only its callback goes through the delivery queue.
 */
#include "services/LocalFirebaseApp.h"

namespace services {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void LocalFirebaseApp::CheckAndFixDependencies(std::function<void(const DependencyResult&)> cb) {
    DependencyResult result;
    // A queued error is used up by one check and leaves checked_ alone, so an earlier Available
    // still permits creation.
    if (failNext_) {
        result.error = std::move(*failNext_);
        failNext_.reset();
    } else {
        result.status = status_;
        checked_ = status_;
    }
    delivery_.Post([cb = std::move(cb), result] {
        if (cb) cb(result);
    });
}

bool LocalFirebaseApp::CreateDefaultInstance() {
    // Without a check checked_ is empty and equals no status. Once set, exists_ stays true even if
    // a later check finds otherwise.
    if (checked_ == DependencyStatus::Available) exists_ = true;
    return exists_;
}

}  // namespace services
