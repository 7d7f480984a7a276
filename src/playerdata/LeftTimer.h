#pragma once

#include <string>

#include "playerdata/StampCountdown.h"

// The countdown on the lock overlay of a special map's thumbnail: the time left of the
// map's challenge cool-down ("challenge_chip", "_part", "_tower", "_artifact"). Once the
// cool-down is over it deactivates the overlay it sits on and removes itself.
namespace qm {

class LeftTimer : public StampCountdown {
  public:
    // Shows the cool-down of `key` (`cool` seconds) on `label`; again on a running label it
    // switches to the new values from its next check.
    void Init(engine::ui::Text& label, const std::string& key, int cool);

    std::string time_stamp_key;
    int cooltime = 0;

  protected:
    std::string stampKey() const override { return time_stamp_key; }
    int stampCooltime() const override { return cooltime; }
    std::string LabelText(const std::string& timeText) const override;
    void ActionAtZero() override;
    const char* errorPrefix() const override { return "leftTime. StartCheck. Error: "; }
    void BeforeCheck() override;
};

}  // namespace qm
