#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Small helpers shared by the physics tests: a component that writes down every physics
// event it receives, and stepping the runtime by whole physics steps.
namespace physics_test {

using Log = std::vector<std::string>;

// A log shared by the recorders; they keep it alive, since the exits of the runtime's
// final teardown still reach them.
inline std::shared_ptr<Log> NewLog() {
    return std::make_shared<Log>();
}

// Writes "<object> <event> <other object>" lines into a shared log; with logFixed it also
// writes "<object> fixed" at each FixedUpdate, to show where in the frame the events come.
class Recorder : public engine::Component {
  public:
    explicit Recorder(std::shared_ptr<Log> log, bool logFixed = false)
        : log_(std::move(log)), logFixed_(logFixed) {}
    void FixedUpdate() override {
        if (logFixed_) log_->push_back(gameObject().name() + " fixed");
    }
    void OnTriggerEnter(engine::Collider& o) override { Add("trigger enter", o); }
    void OnTriggerStay(engine::Collider& o) override { Add("trigger stay", o); }
    void OnTriggerExit(engine::Collider& o) override { Add("trigger exit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("collision enter", c.collider());
        lastCollision = c.contacts();
    }
    void OnCollisionStay(const engine::Collision& c) override { Add("collision stay", c.collider()); }
    void OnCollisionExit(const engine::Collision& c) override { Add("collision exit", c.collider()); }

    std::vector<engine::ContactPoint2D> lastCollision;
    bool outsideStep = false;  // an event arrived outside the fixed step

  private:
    void Add(const char* what, engine::Collider& other) {
        if (!engine::Time::inFixedStep()) outsideStep = true;
        log_->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
    std::shared_ptr<Log> log_;
    bool logFixed_;
};

// Runs frames until `steps` more physics steps have run.
inline void RunSteps(engine::Runtime& rt, int steps) {
    int done = 0;
    int id = rt.AddHook(engine::FramePhase::FixedStep, [&] { ++done; });
    while (done < steps) rt.Frame();
    rt.RemoveHook(id);
}

inline size_t Count(const std::vector<std::string>& log, const std::string& line) {
    size_t n = 0;
    for (auto& l : log) n += l == line;
    return n;
}

}  // namespace physics_test
