#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The platform log: every line the game and the engine write, at information or error level.
// Lines are echoed to standard error (unless switched off) and kept in memory, so the
// scenario runner and the tests can ask what has been logged so far.
namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    uint64_t frame;  // the frame the line was written in (0 before the first frame)
};

void LogInfo(std::string_view text);
void LogError(std::string_view text);
void Log(LogLevel level, std::string_view text);

// Lines kept so far, oldest first. At most kMaxKeptLines are kept; older ones drop out.
inline constexpr size_t kMaxKeptLines = 200000;
std::vector<LogLine> LogLines();
size_t LogLineCount();  // lines written since start, dropped ones included
bool LogContains(std::string_view text);
void ClearLog();

// Echo to standard error: on by default.
void SetLogEcho(bool on);

// Listeners see every line as it is written (tests fail on errors this way).
using LogListener = std::function<void(const LogLine&)>;
int AddLogListener(LogListener listener);
void RemoveLogListener(int id);

// The frame number stamped on new lines; set by the runtime.
void SetLogFrame(uint64_t frame);

}  // namespace engine
