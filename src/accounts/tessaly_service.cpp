#include "accounts/tessaly_service.h"

#include <string>

#include "backend/zavod.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "playerdata/userData.h"

namespace qm::tessaly_service {
namespace {

// The provider uid of the account signed in now: an Apple or guest player sends none, even
// when someone signed in with Google on this device before.
std::string GoogleUid() {
    if (zavod::loginType_current != zavod::kLoginGoogle) return "";
    auto it = userData::info_account.find(std::string(keys::UID_FIREBASE_GOOGLE));
    return it == userData::info_account.end() ? "" : it->second;
}

}  // namespace

engine::HttpFields UserCheckForm() {
    const std::string uid = GoogleUid();
    engine::HttpFields form = {
        {"client_key", configs::TESSALY_CLIENT_KEY},
        {"version", engine::Device::AppVersion()},
        {"device_uid", engine::Device::DeviceId()},
        {"locale", std::string(engine::SystemLanguageName(engine::Device::Language()))},
        // Escaped here as well as by the form, so the partner receives the escaped text.
        {"extra1", engine::Url::Escape(engine::Device::Model())},
        {"extra2", engine::Url::Escape(engine::Device::OperatingSystem())},
        {"extra3", std::to_string(engine::Device::SystemMemoryMb())},
        {"extra4", engine::Device::GraphicsApi()},
        {"extra5", std::to_string(engine::Device::GraphicsMemoryMb())},
        {"provider", "googleplay"},
        {"network_type", "google"},
    };
    if (zavod::loginType_current != zavod::kLoginGuest) form.emplace_back("network_uid", uid);
    form.emplace_back("platform_uid", uid);
    form.emplace_back("platform_type", "aos");
    return form;
}

void Login() {
    QVUserCheck();
}

engine::Task<void> QVUserCheck() {
    tool::tshow("QVUserCheck");
    engine::HttpClient* http = engine::HttpClient::Current();
    if (!http) {
        tool::tshow("TESSALY SERVICE. QVUserCheck Failed: no network client");
        co_return;
    }
    engine::HttpResponse answer =
        co_await http->PostForm(configs::URL_TESSALY + "/qv/user/check", UserCheckForm());
    if (answer.ok)
        tool::tshow("TESSALY SERVICE. QVUserCheck Success: " + answer.body);
    else
        tool::tshow("TESSALY SERVICE. QVUserCheck Failed: " + answer.error);
}

}  // namespace qm::tessaly_service
