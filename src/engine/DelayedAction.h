#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Task.h"

// A one-shot delayed action: runs a function once after a delay of real or game time,
// then removes itself. It lives on the object it is attached to, so deactivating or
// destroying that object before the delay cancels the action.
namespace engine {

enum class TimeKind { Game, Real };

class DelayedAction : public Component {
  public:
    // Attaches a delayed action to `host` and answers it.
    static DelayedAction& Run(GameObject& host, double seconds, TimeKind kind, std::function<void()> action);

    void Cancel();
    bool pending() const { return pending_; }

    void OnEnable() override;

  private:
    Task<void> Wait();

    double seconds_ = 0;
    TimeKind kind_ = TimeKind::Game;
    std::function<void()> action_;
    bool pending_ = false;
    bool launched_ = false;
};

}  // namespace engine
