#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Task.h"

// The main-thread scheduler of asynchronous steps, owned by the runtime. Once per frame,
// after Update, it resumes in this order: steps whose promise was completed, steps waiting
// for the next frame, real-time waits that are due, game-time waits that are due (earliest
// first, ties in the order they began), then steps whose wait_until condition now holds.
// A wait begun in this frame is resumed at the earliest in the next one (a promise excepted).
namespace engine {

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static Scheduler* Current();

    // Resumes what is due; realTime and gameTime are the frame's clocks in seconds.
    void Tick(uint64_t frame, double realTime, double gameTime);
    // Destroys every unfinished step (end of the run).
    void Shutdown();

    size_t PendingWaitCount() const { return live_.size(); }
    size_t UnfinishedStepCount() const { return steps_.size(); }

    // Used by the awaiters in Task.h.
    uint64_t AddTimer(bool game, detail::StepState* s, double seconds);
    uint64_t AddNextFrame(detail::StepState* s);
    uint64_t AddUntil(detail::StepState* s, std::function<bool()>* pred);
    uint64_t AddReady(detail::StepState* s);
    uint64_t NewTicket() { return nextTicket_++; }
    void HandOver(detail::StepState* s, uint64_t ticket);
    void Cancel(uint64_t ticket) { live_.erase(ticket); }
    void Track(detail::StepState* s) { steps_.insert(s); }
    void Untrack(detail::StepState* s) { steps_.erase(s); }

  private:
    struct Live {
        detail::StepState* step;
        uint64_t frame;
    };
    struct Timer {
        double due;
        uint64_t ticket;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : ticket > o.ticket; }
    };
    uint64_t Register(detail::StepState* s);
    void ResumeTicket(uint64_t ticket);
    void RunTimers(std::vector<Timer>& heap, double now);

    uint64_t frame_ = 0;
    double realNow_ = 0, gameNow_ = 0;
    uint64_t nextTicket_ = 1;
    bool shuttingDown_ = false;
    std::unordered_map<uint64_t, Live> live_;
    std::vector<Timer> realTimers_, gameTimers_;  // min-heaps
    std::vector<uint64_t> nextFrame_, ready_;
    std::vector<std::pair<uint64_t, std::function<bool()>*>> untils_;
    std::unordered_set<detail::StepState*> steps_;
};

}  // namespace engine
