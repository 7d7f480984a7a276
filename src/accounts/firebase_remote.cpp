/*
 * Turns the callback-style remote config service into awaitable steps: fetch, activate, then copy
 * the values into the global `configs` fields. FetchRemoteConfigData goes on to
 * ActivateFetchedConfig only after a successful fetch, and the copy runs only after a successful
 * activation. Errors and standard exceptions from either step end as debug lines, so an awaiting
 * caller gets no result telling it whether the fields changed.
 */
#include "accounts/firebase_remote.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/configs.h"
#include "core/tool.h"
#include "services/LocalRemoteConfig.h"
#include "services/RemoteConfig.h"
#include "services/Services.h"

namespace qm::firebase_remote {
namespace {

// Throws when no services object is current, so both callers call it inside their try block, where
// the exception becomes a log line.
services::RemoteConfig& Remote() {
    services::Services* s = services::Services::Current();
    if (!s) throw std::logic_error("the outside services are not up");
    return s->remoteConfig();
}

// Bridges the callback to a task. The callback owns its own copy of the promise because the local
// one is gone once this function returns, which may be before the fetch completes.
engine::Task<services::FetchResult> Fetch(services::RemoteConfig& remote) {
    engine::Promise<services::FetchResult> done;
    remote.FetchAsync(0, [done](const services::FetchResult& r) mutable { done.SetValue(r); });
    return done.AsTask();
}

engine::Task<services::ActivateResult> Activate(services::RemoteConfig& remote) {
    engine::Promise<services::ActivateResult> done;
    remote.ActivateAsync([done](const services::ActivateResult& r) mutable { done.SetValue(r); });
    return done.AsTask();
}

// Reads the keys in their fixed order, assigning each field as soon as its key is read.
void CopyKeys(const services::RemoteConfig& remote) {
    // The readers convert while the key is being read, so an exception leaves the copy half done:
    // if VERSION_MIN threw, the nine fields above it would already be new and VERSION_COUPON would
    // keep its old value.
    auto boolean = [&](const char* key) { return remote.GetValue(key).BooleanValue(); };
    auto text = [&](const char* key) { return remote.GetValue(key).StringValue(); };
    auto number = [&](const char* key) { return static_cast<float>(remote.GetValue(key).DoubleValue()); };
    configs::IS_BREAKTIME = boolean("IS_BREAKTIME");
    configs::IS_KICK_USERS_ALL = boolean("IS_KICK_USERS_ALL");
    configs::IS_NOTICE = boolean("IS_NOTICE");
    configs::URL_SHEET = text("URL_SHEET");
    configs::URL_DISCORD = text("URL_DISCORD");
    configs::URL_PRIVACY = text("URL_PRIVACY");
    configs::URL_NOTICE = text("URL_NOTICE");
    // For the two store addresses the key differs from the field name, so renaming either side
    // must not be done by analogy with the other lines.
    configs::URL_GOOGLE = text("URL_MARKET_GOOGLE");
    configs::URL_APPLE = text("URL_MARKET_APPLE");
    configs::VERSION_MIN = number("VERSION_MIN");
    configs::VERSION_COUPON = number("VERSION_COUPON");
}

// A version limit in its shortest exact form ("0.52").
std::string NumberText(float value) {
    // The float overload of to_chars gives the fewest digits that read back as the same float, so
    // 0.52f prints as "0.52". It writes no terminating zero, hence the string is built from the
    // range.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

engine::Task<void> FetchRemoteConfigData() {
    tool::tshow(tool::Set_yellow("FETCHING REMOTE CONFIG..."));
    try {
        auto fetch = Fetch(Remote());
        const services::FetchResult result = co_await std::move(fetch);
        if (!result.ok()) {
            tool::tshow("Fetch failed : " + result.error);
            co_return;
        }
    } catch (const std::exception& e) {
        tool::tshow(std::string("Fetch failed : ") + e.what());
        co_return;
    }
    tool::tshow("Remote Config fetched successfully!");
    // Awaited outside the try block because ActivateFetchedConfig catches standard exceptions
    // itself.
    auto activate = ActivateFetchedConfig();
    co_await std::move(activate);
}

engine::Task<void> ActivateFetchedConfig() {
    try {
        // The reference is used again after the await, so the service must stay alive until the
        // activation has finished.
        services::RemoteConfig& remote = Remote();
        auto activate = Activate(remote);
        const services::ActivateResult result = co_await std::move(activate);
        if (!result.ok()) {
            tool::tshow("Failed to activate fetched config : " + result.error);
            co_return;
        }
        // An exception in here is also reported by the catch below as a failed activation,
        // although the activation itself succeeded.
        CopyKeys(remote);
        tool::tshow("FIREBASE REMOTE CONFIG ACTIVATED");
        tool::tshow("IS BREAKTIME : " + std::string(configs::IS_BREAKTIME ? "True" : "False"));
        tool::tshow("URL SHEET : " + configs::URL_SHEET);
        tool::tshow("URL PRIVACY : " + configs::URL_PRIVACY);
        tool::tshow("URL NOTICE : " + configs::URL_NOTICE);
        tool::tshow("VERSION MIN : " + NumberText(configs::VERSION_MIN));
        tool::tshow("VERSION COUPON : " + NumberText(configs::VERSION_COUPON));
        tool::tshow(std::string(42, '-'));
    } catch (const std::exception& e) {
        tool::tshow(std::string("Failed to activate fetched config : ") + e.what());
    }
}

}  // namespace qm::firebase_remote
