#include "core/System_checker.h"

#include "playerdata/userData_transfer.h"

namespace qm::System_checker {

engine::Task<void> Check_firebase_setting() {
    if (replaceBody) co_return co_await replaceBody("Check_firebase_setting");
    // Wired at merge: the remote-configuration re-check with its notice, break-time and kick-all checks.
    co_return;
}

engine::Task<void> Check_chargeDeathstone() {
    if (replaceBody) co_return co_await replaceBody("Check_chargeDeathstone");
    // Wired at merge: co_await Resource::ChargeDeathstone_byTime();
    co_return;
}

engine::Task<void> Check_upload_playdata() {
    if (replaceBody) co_return co_await replaceBody("Check_upload_playdata");
    co_await userData_transfer::UploadPass();
}

}  // namespace qm::System_checker
