#pragma once

#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Text;
}

// Labels that count down to the next reset boundary of the trusted clock: the daily one to
// the next UTC midnight (refreshed every 0.5 s of real time), the weekly one to the next
// Monday 00:00 UTC (every 0.5 s of game time, so it rests while the game is paused).
namespace qm {

class timer_leftTime_boundary : public engine::Component {
  public:
    void Init(engine::ui::Text& label);
    void Update() override;

    // The label text for the span from `now` to the boundary.
    std::string TextAt(DateTime now) const;
    virtual DateTime Target(DateTime now) const = 0;

    bool is_active = false;
    float timer = 0;

  protected:
    virtual bool realTime() const = 0;
    virtual bool showsDays() const = 0;

  private:
    engine::Task<void> Refresh();
    engine::Ref<engine::ui::Text> label_;
};

class timer_leftTime_daily : public timer_leftTime_boundary {
  public:
    DateTime Target(DateTime now) const override { return now.Date().AddDays(1); }

  protected:
    bool realTime() const override { return true; }
    bool showsDays() const override { return false; }
};

class timer_leftTime_weekly : public timer_leftTime_boundary {
  public:
    DateTime Target(DateTime now) const override {
        int d = (8 - now.dayOfWeek()) % 7;
        return now.Date().AddDays(d == 0 ? 7 : d);
    }

  protected:
    bool realTime() const override { return false; }
    bool showsDays() const override { return true; }
};

}  // namespace qm
