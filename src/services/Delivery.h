#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Runtime;
}

// Hands the answers of an outside service to the game on the main thread, never inside
// the call that asked: each answer runs at the BeginFrame of a later frame, once its delay
// (seconds of real time, measured from the call) has passed. Answers that are due in the
// same frame run in the order they were posted. Tests hold answers back and release them.
// Owned by the service whose answers it carries; it needs a running engine::Runtime.
namespace services {

class Delivery {
  public:
    explicit Delivery(double delaySeconds = 0);
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    // Queues `answer` to run once, at a later frame after the current delay.
    void Post(std::function<void()> answer);

    // Seconds of real time between a call and its answer (0: the next frame).
    void SetDelay(double seconds);
    double delay() const { return delay_; }

    // While held, no answer runs; Release lets the held ones go from the next frame on.
    void Hold() { held_ = true; }
    void Release() { held_ = false; }
    bool held() const { return held_; }

    // Answers posted and not yet run.
    size_t pending() const { return items_.size(); }

  private:
    struct Item {
        double due;
        uint64_t frame;
        uint64_t seq;
        std::function<void()> answer;
    };
    void Tick();

    double delay_;
    bool held_ = false;
    uint64_t nextSeq_ = 0;
    std::vector<Item> items_;
    engine::Runtime* runtime_;
    int hook_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
