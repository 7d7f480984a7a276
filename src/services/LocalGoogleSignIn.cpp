/*
 * Runs one Google sign-in at a time: it checks the configuration, has the identity object's picker
 * choose an account, and turns the outcome into a result. Results of an accepted sign-in go
 * through Finish, and busy_ stays set until that posted delivery runs.
 */
#include "services/LocalGoogleSignIn.h"

#include "services/LocalIdentity.h"

namespace services {
namespace {

GoogleSignInResult Faulted(std::string error) {
    return {GoogleSignInStatus::Faulted, std::move(error), {}};
}

}  // namespace

void LocalGoogleSignIn::Finish(GoogleSignInResult result, std::function<void(const GoogleSignInResult&)> cb) {
    delivery_.Post([this, result = std::move(result), cb = std::move(cb)] {
        // Cleared before the callback, so that the callback can start another sign-in at once.
        busy_ = false;
        if (cb) cb(result);
    });
}

void LocalGoogleSignIn::SignIn(std::function<void(const GoogleSignInResult&)> cb) {
    // This refusal is posted directly, because Finish would clear busy_ while the first sign-in
    // still runs.
    if (busy_) {
        // The running sign-in keeps its place; only this second one fails.
        delivery_.Post([cb = std::move(cb)] {
            if (cb) cb(Faulted("A sign-in is already in progress."));
        });
        return;
    }
    busy_ = true;
    if (!configuration_) return Finish(Faulted("Google Sign-In is not configured."), std::move(cb));
    if (configuration_->webClientId.empty())
        return Finish(Faulted("DEVELOPER_ERROR: the configuration has no web client id."), std::move(cb));
    if (configuration_->useGameSignIn)
        return Finish(Faulted("Game sign-in is not available on this device."), std::move(cb));

    PickRequest request{"google", "sign_in", identity_.PickAccountsOf("google")};
    // The picker may answer after this object is gone, so the callback tests the weak pointer
    // before touching members. The shared flag drops a second answer, which could otherwise end a
    // later sign-in's busy state.
    std::weak_ptr<bool> alive = alive_;
    auto answered = std::make_shared<bool>(false);
    // A copy, so that changing the configuration while the picker is open does not alter what this
    // sign-in returns.
    const GoogleSignInConfiguration config = *configuration_;
    identity_.picker().Pick(request, [this, alive, answered, config, cb](const PickOutcome& outcome) {
        if (alive.expired() || *answered) return;
        *answered = true;
        GoogleSignInResult result;
        switch (outcome.kind) {
            case PickOutcome::Kind::Cancel:
                result.status = GoogleSignInStatus::Cancelled;
                break;
            case PickOutcome::Kind::Fault:
                result = Faulted(outcome.error.empty() ? "The account picker failed." : outcome.error);
                break;
            case PickOutcome::Kind::Complete: {
                const TestAccount* account = identity_.FindTestAccount("google", outcome.email);
                if (!account) {
                    result = Faulted("The picked account is not a Google account of this device.");
                    break;
                }
                result.status = GoogleSignInStatus::Completed;
                result.user.displayName = account->displayName;
                if (config.requestEmail) result.user.email = account->email;
                if (config.requestIdToken) {
                    result.user.idToken = identity_.IssueProviderToken(*account, "");
                    // An empty token replaces the whole result: Completed becomes Faulted, and the
                    // name and email filled in above are dropped.
                    if (result.user.idToken.empty())
                        result = Faulted("The sign-in service is not available.");
                }
                break;
            }
        }
        Finish(std::move(result), cb);
    });
}

}  // namespace services
