/*
 * Keeps the log in one shared state behind a mutex. A new line is stamped with the current frame,
 * echoed if that is on, stored and counted, and then passed to the listeners. The functions that
 * read or change the state take the same mutex, and the readers answer with copies or plain
 * values, never with references into the state.
 */
#include "engine/Log.h"

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

#include "engine/Statics.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    size_t written = 0;
    bool echo = true;
    uint64_t frame = 0;
    int nextListener = 1;
    std::map<int, LogListener> listeners;
};

LogState& State() {
    // Built on first use, so a line logged during static set-up of another source file finds it
    // ready.
    static LogState state;
    return state;
}

// The kept lines, the count, the frame stamp, echo and listeners start again as at start-up.
const OnReset reset{[] {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.written = 0;
    s.echo = true;
    s.frame = 0;
    // The listener counter runs on, so an id handed out before the reset cannot remove a listener
    // added after it.
    s.listeners.clear();
}};

}  // namespace

void Log(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogLine line{level, std::string(text), 0};
    // Listeners are copied under the lock and called after it is released. The mutex is not
    // recursive, so a listener that logs or removes itself would otherwise lock it twice. A
    // listener removed by another one during this call still gets this line.
    std::vector<LogListener> listeners;
    {
        std::lock_guard lock(s.mutex);
        line.frame = s.frame;
        if (s.echo) {
            // A string_view need not end in a zero byte, so the length is passed along with the
            // pointer.
            std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[E]" : "[I]",
                         static_cast<int>(text.size()), text.data());
        }
        s.lines.push_back(line);
        if (s.lines.size() > kMaxKeptLines) s.lines.pop_front();
        ++s.written;
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    for (auto& l : listeners) l(line);
}

void LogInfo(std::string_view text) {
    Log(LogLevel::Info, text);
}
void LogError(std::string_view text) {
    Log(LogLevel::Error, text);
}

std::vector<LogLine> LogLines() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

size_t LogLineCount() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.written;
}

bool LogContains(std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

void ClearLog() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Only the kept lines go; the written count stays, so LogLineCount still includes them.
    s.lines.clear();
}

void SetLogEcho(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

int AddLogListener(LogListener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveLogListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void SetLogFrame(uint64_t frame) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.frame = frame;
}

}  // namespace engine
