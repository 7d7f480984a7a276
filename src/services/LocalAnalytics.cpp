/*
 * Appends analytics events and crash lines to one file in the data folder, a JSON object per line.
 * LogEvent checks names, parameter count and text length, then hands the finished line to Append.
 * Crash lines come from a log listener that stays idle until SetReportUncaughtExceptionsAsFatal
 * has been called.
 */
#include "services/LocalAnalytics.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"

namespace services {
namespace {

constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxParameters = 25;
constexpr size_t kMaxTextValue = 100;

bool ValidName(std::string_view name) {
    // The cast matters: isalpha and isalnum have undefined behaviour for a negative char, which a
    // byte above 127 can be.
    if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    for (std::string_view reserved : {"firebase_", "google_", "ga_"})
        if (name.substr(0, reserved.size()) == reserved) return false;
    return true;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string dataDir)
    : path_((std::filesystem::path(dataDir) / kFileName).string()) {
    // The callback captures this, so the destructor has to remove it before the object is gone.
    listener_ = engine::AddLogListener([this](const engine::LogLine& line) {
        if (!crashReporterOn_ || line.level != engine::LogLevel::Error) return;
        // rfind from position 0 can match only at the very start, so a line that mentions the
        // phrase later is not recorded as a crash.
        if (line.text.rfind("Unhandled exception", 0) != 0) return;
        nlohmann::ordered_json j;
        j["time_ms"] = engine::DeviceClock::UtcNowMs();
        j["crash"] = line.text;
        j["fatal"] = fatal_;
        Append(j.dump());
    });
}

LocalAnalytics::~LocalAnalytics() {
    engine::RemoveLogListener(listener_);
}

// Either value turns the crash reporter on; the argument only sets what "fatal" says in lines
// written from then on.
void LocalAnalytics::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    crashReporterOn_ = true;
    fatal_ = fatal;
}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    std::string problem;
    if (!ValidName(name)) problem = "its name is not valid";
    if (parameters.size() > kMaxParameters) problem = "it has more than 25 parameters";
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        if (!ValidName(p.name)) problem = "the parameter name '" + p.name + "' is not valid";
        if (auto* text = std::get_if<std::string>(&p.value)) {
            if (text->size() > kMaxTextValue) problem = "the text of parameter '" + p.name + "' is too long";
            params[p.name] = *text;
        } else {
            params[p.name] = std::get<int64_t>(p.value);
        }
    }
    // Each check overwrites the text, so with several problems the last one found is logged, and
    // nothing of the event is written.
    if (!problem.empty()) {
        engine::LogError("Analytics: the event '" + std::string(name) + "' was dropped: " + problem);
        return;
    }
    nlohmann::ordered_json j;
    j["time_ms"] = engine::DeviceClock::UtcNowMs();
    j["event"] = std::string(name);
    j["params"] = std::move(params);
    Append(j.dump());
}

void LocalAnalytics::Append(const std::string& line) {
    if (writing_) return;  // an error about a failed write must not write again
    writing_ = true;
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) engine::LogError("Analytics: cannot append to " + path_);
    writing_ = false;
}

}  // namespace services
