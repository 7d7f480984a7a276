#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Analytics as the game calls it: events by name, with or without parameters (text or
// 64-bit integer values), and the crash reporter's switch that reports uncaught exceptions
// as fatal. Events are fire-and-forget; nothing answers.
namespace services {

struct Parameter {
    std::string name;
    std::variant<std::string, int64_t> value;

    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
    // Sets the crash reporter up (from the first call on, uncaught exceptions are reported)
    // and chooses whether they are reported as fatal.
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
};

}  // namespace services
