#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace qm {

// Ends the run when the signed-in account signs in on another device. Attached to the
// service host once, after the first completed sign-in, and never removed: it starts the
// backend client's alive check (every 300 s of real time) and asks the client every frame
// whether a newer sign-in has been seen. On a duplicate it shows the notice 8004 / 8003,
// whose only button quits the application.
class zavod_duplicateChecker : public engine::Component {
  public:
    static constexpr int kAliveIntervalSeconds = 300;

    // The watcher of `host`, attached now when it has none (so one watcher runs per host).
    static zavod_duplicateChecker& AttachOnce(engine::GameObject& host);

    void Start() override;
    void Update() override;

    // Whether this watcher has seen a duplicate sign-in.
    bool detected() const { return detected_; }

  private:
    void OnDuplicate();

    bool detected_ = false;
};

}  // namespace qm
