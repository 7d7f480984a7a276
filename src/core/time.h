#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Statics.h"
#include "engine/Task.h"

// The trusted clock: the Date header of a web server's answer, advanced by the real time
// that passes while play is on, and read again from the web once the device clock drifts
// two minutes or more from it. Without a usable answer it falls back to the device's UTC
// clock, never earlier than the time it already holds. Start-up puts one on the service
// host and keeps it in states::time. From its start it also runs the game's three repeating
// real-time tasks (remote-configuration re-check, death-stone regeneration, upload pass).
namespace qm {

class time : public engine::Component {
  public:
    // The address read for the time (a setting); empty means no web source, only the
    // device-clock fallback.
    static inline std::string url;
    static inline const engine::StartValues startValues{url};

    // Awaitable: the trusted current UTC time, and its date part.
    engine::Task<DateTime> getNow();
    engine::Task<DateTime> getToday();
    // Monday 00:00 of the week of the reference.
    static DateTime GetLastMonday(DateTime reference);
    // Whether the held web time can be reused (the device clock is within 2 minutes of it).
    bool isCorrectTime() const;
    // One web reading with its fallback.
    engine::Task<DateTime> getUtcNowFromWeb();
    // getNow's answer when it needs nothing from the web (a reusable web time, or no web
    // source to ask), with the same log lines; empty when getNow would read the web.
    std::optional<DateTime> NowAtOnce();
    // Whether a web reading has an address and a client to ask.
    bool hasWebSource() const;

    // A routine repeating `task` every `intervalSeconds` of real time, first one interval
    // after it starts; the task is started each time, not awaited.
    engine::Task<void> RunScheduledTask(std::function<void()> task, double intervalSeconds);
    // The three task entries: each starts the System_checker operation of the same name
    // without awaiting it.
    static void Check_firebase_setting();
    static void Check_chargeDeathstone();
    static void Check_upload_playdata();

    // Starts the three repeating tasks (600, 600 and 120 s of real time), read once here.
    void Start() override;
    void Update() override;
    // The clock of a scene that is gone is no clock: states::time forgets it.
    void OnDestroy() override;

    DateTime checkedTime{};  // the zero instant: no web time held
    float offset = 0;        // seconds of play since checkedTime
    float timer_save = 0;

    bool holdsWebTime() const { return checkedTime.ms != 0; }
    DateTime Trusted() const { return checkedTime.AddMilliseconds(static_cast<int64_t>(offset * 1000.0f)); }

  private:
    // The answer without a web time: the device clock, never earlier than the held time.
    DateTime DeviceFallback() const;
};

}  // namespace qm
