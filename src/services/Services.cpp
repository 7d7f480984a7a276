/*
 * Builds the services in dependency order, publishes the finished bundle through one file-wide
 * pointer and takes it down in reverse. Services::Current() and Plugin::GetInstance() both read
 * that pointer, so they answer null before construction ends and from the start of destruction.
 */
#include "services/Services.h"

#include <cassert>
#include <filesystem>

#include "services/Crypto.h"
#include "services/LocalAnalytics.h"
#include "services/LocalAuth.h"
#include "services/LocalBackend.h"
#include "services/LocalFirebaseApp.h"
#include "services/LocalGoogleSignIn.h"
#include "services/LocalIdentity.h"
#include "services/LocalPlugin.h"
#include "services/LocalRemoteConfig.h"
#include "services/LocalReviewManager.h"
#include "services/LocalWebView.h"

namespace services {
namespace {
Services* gCurrent = nullptr;
}

Services::Services(ServicesConfig config) : config_(std::move(config)) {
    assert(!gCurrent && "one service bundle at a time");
    namespace fs = std::filesystem;
    if (config_.assetsDir.empty()) config_.assetsDir = QM_ASSETS_DIR;
    if (config_.deviceId.empty()) {
        std::error_code ec;
        // The absolute path makes the id independent of how dataDir is written relative to the
        // working folder. The same folder gives the same id in each run: "device-" and 24 hex
        // digits, 31 characters.
        fs::path dir = fs::absolute(config_.dataDir, ec);
        config_.deviceId = "device-" + crypto::Sha256Hex("device-of|" + dir.string()).substr(0, 24);
    }
    const double delay = config_.answerDelaySeconds;
    // Must come first: auth, sign-in, web view and backend are handed this object.
    identity_ = std::make_unique<LocalIdentity>(IdentityOptions{config_.dataDir, config_.assetsDir});
    firebaseApp_ = std::make_unique<LocalFirebaseApp>(delay);
    auth_ = std::make_unique<LocalAuth>(*identity_, delay);
    googleSignIn_ = std::make_unique<LocalGoogleSignIn>(*identity_, delay);
    webView_ = std::make_unique<LocalWebView>(*identity_, delay);
    BackendOptions backend;
    backend.dataDir = config_.dataDir;
    backend.signedInBefore = config_.signedInBefore;
    backend_ = std::make_unique<LocalBackend>(std::move(backend), identity_.get());
    plugin_ = std::make_unique<LocalPlugin>(*backend_, PluginOptions{config_.deviceId, delay});
    remoteConfig_ = std::make_unique<LocalRemoteConfig>(config_.dataDir, config_.assetsDir, delay);
    analytics_ = std::make_unique<LocalAnalytics>(config_.dataDir);
    reviewManager_ = std::make_unique<LocalReviewManager>(delay);
    // Set last, so a constructor that throws leaves no pointer to a half-built bundle.
    gCurrent = this;
}

Services::~Services() {
    // Cleared first, so nothing can reach a service through the bundle during teardown.
    gCurrent = nullptr;
    // Clients before the servers they talk to.
    reviewManager_.reset();
    analytics_.reset();
    remoteConfig_.reset();
    plugin_.reset();
    backend_.reset();
    webView_.reset();
    googleSignIn_.reset();
    auth_.reset();
    firebaseApp_.reset();
    identity_.reset();
}

Services* Services::Current() {
    return gCurrent;
}

Plugin* Plugin::GetInstance() {
    return gCurrent ? &gCurrent->plugin() : nullptr;
}

}  // namespace services
