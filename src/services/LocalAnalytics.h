#pragma once

#include <string>

#include "services/Analytics.h"

// The analytics stand-in: every event is appended as one JSON line to "analytics.jsonl" in
// the data folder: {"time_ms": device-clock UTC ms, "event": name, "params": {name: value}}.
// Names follow the usual rules of analytics services (a letter, then up to 39 letters,
// digits or "_"; no "firebase_", "google_" or "ga_" prefix; at most 25 parameters; text
// values of at most 100 characters); an event that breaks them is dropped with an error line.
// Once the crash reporter is set up, every "Unhandled exception…" error line of the log is
// appended too: {"time_ms": …, "crash": the line, "fatal": the switch}.
namespace services {

class LocalAnalytics : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit LocalAnalytics(std::string dataDir);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void LogEvent(std::string_view name) override { LogEvent(name, {}); }
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;

    bool crashReporterOn() const { return crashReporterOn_; }
    bool reportUncaughtExceptionsAsFatal() const { return fatal_; }
    const std::string& path() const { return path_; }

  private:
    void Append(const std::string& line);

    std::string path_;
    bool crashReporterOn_ = false;
    bool fatal_ = false;
    bool writing_ = false;
    int listener_ = 0;
};

}  // namespace services
