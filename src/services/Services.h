#pragma once

#include <memory>
#include <string>

// Every outside-service stand-in of one run, made together and torn down together. The app
// makes one after its runtime (answers need the runtime's frames) and ends it before the
// runtime; game code reaches it through Services::Current() (and the backend client through
// Plugin::GetInstance()). The identity comes first, since the backend verifies its tokens.
namespace services {

class LocalAnalytics;
class LocalAuth;
class LocalBackend;
class LocalFirebaseApp;
class LocalGoogleSignIn;
class LocalIdentity;
class LocalPlugin;
class LocalRemoteConfig;
class LocalReviewManager;
class LocalWebView;

struct ServicesConfig {
    std::string dataDir;
    std::string assetsDir;            // empty: the build's assets folder
    std::string deviceId;             // empty: an id derived from the data folder's path
    double answerDelaySeconds = 0.1;  // real seconds from each call to its answer
    // The device's records show a session of an earlier run (BackendOptions::signedInBefore).
    bool signedInBefore = false;
};

class Services {
  public:
    // Opens every stand-in; throws std::runtime_error when one cannot open its file.
    explicit Services(ServicesConfig config);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The bundle of this run, or null.
    static Services* Current();

    LocalIdentity& identity() { return *identity_; }
    LocalFirebaseApp& firebaseApp() { return *firebaseApp_; }
    LocalAuth& auth() { return *auth_; }
    LocalGoogleSignIn& googleSignIn() { return *googleSignIn_; }
    LocalWebView& webView() { return *webView_; }
    LocalBackend& backend() { return *backend_; }
    LocalPlugin& plugin() { return *plugin_; }
    LocalRemoteConfig& remoteConfig() { return *remoteConfig_; }
    LocalAnalytics& analytics() { return *analytics_; }
    LocalReviewManager& reviewManager() { return *reviewManager_; }
    const ServicesConfig& config() const { return config_; }

  private:
    ServicesConfig config_;
    std::unique_ptr<LocalIdentity> identity_;
    std::unique_ptr<LocalFirebaseApp> firebaseApp_;
    std::unique_ptr<LocalAuth> auth_;
    std::unique_ptr<LocalGoogleSignIn> googleSignIn_;
    std::unique_ptr<LocalWebView> webView_;
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<LocalPlugin> plugin_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalReviewManager> reviewManager_;
};

}  // namespace services
