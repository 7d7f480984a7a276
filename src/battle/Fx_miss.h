#pragma once

#include "engine/Component.h"

namespace qm {

// The "miss" of a dodged hit, on the miss effect: when it starts it plays the sound "miss",
// makes a speech text ("fx", "tSpeech") at the effect's "pos_damageNum" jittered by 0.1, sets
// its "t" to text 1000, lets it go 0.75 s later (SelfHider) and removes itself.
class Fx_miss : public engine::Component {
  public:
    static constexpr float kShowSeconds = 0.75f;
    static constexpr int kTextMiss = 1000;

    void Start() override;
};

}  // namespace qm
