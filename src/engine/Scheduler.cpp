/*
 * Parks waiting steps under numbered tickets and resumes them from Tick. The queues and heaps hold
 * tickets rather than steps, and live_ maps a ticket to its step, so stopping a wait only erases
 * its live_ entry and the stale ticket is skipped when its turn comes. The free functions at the
 * end reach the scheduler through gCurrent, which the constructor sets and the destructor clears.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {
Scheduler* gCurrent = nullptr;

Scheduler& Need() {
    assert(gCurrent && "waits need a running scheduler");
    return *gCurrent;
}

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

Scheduler::Scheduler() {
    assert(!gCurrent && "one scheduler at a time");
    gCurrent = this;
}

Scheduler::~Scheduler() {
    Shutdown();
    // Cleared only after Shutdown, because frames destroyed there still untrack steps and cancel
    // tickets through gCurrent.
    gCurrent = nullptr;
}

Scheduler* Scheduler::Current() {
    return gCurrent;
}

uint64_t Scheduler::Register(detail::StepState* s) {
    uint64_t t = nextTicket_++;
    // The stamp is the frame number of the latest Tick; a match with frame_ later means the wait
    // was registered since that Tick began.
    live_.emplace(t, Live{s, frame_});
    return t;
}

uint64_t Scheduler::AddTimer(bool game, detail::StepState* s, double seconds) {
    uint64_t t = Register(s);
    auto& heap = game ? gameTimers_ : realTimers_;
    // With gameNow_ at 10.0, a wait of 0.5 is due at 10.5; a negative wait counts as 0 and is due
    // at 10.0.
    heap.push_back({(game ? gameNow_ : realNow_) + std::max(0.0, seconds), t});
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    return t;
}

uint64_t Scheduler::AddNextFrame(detail::StepState* s) {
    uint64_t t = Register(s);
    nextFrame_.push_back(t);
    return t;
}

uint64_t Scheduler::AddUntil(detail::StepState* s, std::function<bool()>* pred) {
    uint64_t t = Register(s);
    untils_.emplace_back(t, pred);
    return t;
}

uint64_t Scheduler::AddReady(detail::StepState* s) {
    uint64_t t = Register(s);
    ready_.push_back(t);
    return t;
}

// The ticket was issued when the wait began but enters live_ only here. The ready queue ignores
// the frame stamp, so the step can resume within the same frame.
void Scheduler::HandOver(detail::StepState* s, uint64_t ticket) {
    live_.emplace(ticket, Live{s, frame_});
    ready_.push_back(ticket);
}

void Scheduler::ResumeTicket(uint64_t ticket) {
    auto it = live_.find(ticket);
    if (it == live_.end()) return;  // its step was stopped meanwhile
    detail::StepState* s = it->second.step;
    // Erased before resuming: the step may register new waits, and a rehash of live_ would
    // invalidate the iterator.
    live_.erase(it);
    detail::ResumeStep(s);
}

void Scheduler::RunTimers(std::vector<Timer>& heap, double now) {
    std::vector<Timer> later;  // due, but begun in this very frame
    while (!heap.empty() && heap.front().due <= now) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        Timer t = heap.back();
        heap.pop_back();
        auto it = live_.find(t.ticket);
        if (it == live_.end()) continue;
        if (it->second.frame == frame_) {
            // Pushing it straight back would loop forever: a zero-second wait begun during this
            // Tick is due at now and would return to the front.
            later.push_back(t);
            continue;
        }
        ResumeTicket(t.ticket);
    }
    for (const Timer& t : later) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    }
}

void Scheduler::Tick(uint64_t frame, double realTime, double gameTime) {
    frame_ = frame;
    realNow_ = realTime;
    gameNow_ = gameTime;

    std::vector<uint64_t> batch;
    // Steps resumed below may append to ready_; swapping keeps the iteration valid and leaves
    // those tickets for the next Tick.
    batch.swap(ready_);
    for (uint64_t t : batch) ResumeTicket(t);

    batch.clear();
    batch.swap(nextFrame_);
    for (uint64_t t : batch) {
        auto it = live_.find(t);
        if (it == live_.end()) continue;
        if (it->second.frame == frame_) {
            nextFrame_.push_back(t);
            continue;
        }
        ResumeTicket(t);
    }

    RunTimers(realTimers_, realNow_);
    RunTimers(gameTimers_, gameNow_);

    auto untils = std::move(untils_);
    untils_.clear();
    for (auto& [t, pred] : untils) {
        auto it = live_.find(t);
        // This check must precede the call: pred points into the waiting step's frame, which is
        // gone if the step was stopped.
        if (it == live_.end()) continue;
        if (it->second.frame == frame_) {
            untils_.emplace_back(t, pred);
            continue;
        }
        bool holds = false;
        try {
            holds = (*pred)();
        } catch (...) {
            LogError("Unhandled exception in a wait_until condition: " + Describe(std::current_exception()) +
                     " (the waiting step is stopped)");
            detail::StepState* s = it->second.step;
            live_.erase(it);
            detail::CancelStep(s);
            continue;
        }
        if (holds)
            ResumeTicket(t);
        else
            untils_.emplace_back(t, pred);
    }
}

// The first pass stops steps nobody owns, the second whatever remains. The flag turns away a
// nested call made by a destructor in a destroyed frame.
void Scheduler::Shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    // Stop the free steps and routines first; what they await goes with them.
    for (int pass = 0; pass < 2 && !steps_.empty(); ++pass) {
        // The search restarts after each stop, since destroying one frame can untrack other steps
        // and invalidate iterators into steps_.
        while (true) {
            detail::StepState* pick = nullptr;
            for (detail::StepState* s : steps_)
                if (pass == 1 || !s->owned) {
                    pick = s;
                    break;
                }
            if (!pick) break;
            detail::CancelStep(pick);
            // CancelStep leaves a running step tracked, so without this erase the loop would pick
            // it again forever.
            steps_.erase(pick);
        }
    }
    // Stopping steps may have queued their waiters as ready, so the queues are emptied last.
    live_.clear();
    realTimers_.clear();
    gameTimers_.clear();
    nextFrame_.clear();
    ready_.clear();
    untils_.clear();
    shuttingDown_ = false;
}

// --- the hooks Task.h calls ---

namespace detail {

void ResumeStep(StepState* s) {
    if (!s->frame || s->done || s->cancelled) return;
    // Cleared before resuming, so that a stop requested by the step's own code is deferred instead
    // of destroying a running frame.
    s->suspended = false;
    s->frame.resume();
}

void CancelStep(StepState* s) {
    if (s->done || s->cancelled) return;
    if (!s->suspended) {
        s->cancelRequested = true;  // it is running now: it stops at its next wait
        return;
    }
    s->cancelled = true;
    UntrackStep(s);
    // Everything needed is read before destroy: the frame's promise may hold the last reference to
    // s, so s is not touched afterwards.
    StepState* cont = s->continuation;
    s->continuation = nullptr;
    auto f = s->frame;
    s->frame = {};
    if (f) f.destroy();
    // Someone waited on it without owning it: let them see that it was stopped.
    if (cont && gCurrent) gCurrent->AddReady(cont);
}

void ReportUnhandled(StepState* s) {
    // Marking the error as seen keeps a Task released later from logging it again.
    s->errorObserved = true;
    LogError("Unhandled exception in an asynchronous step: " + Describe(s->error));
}

void TrackStep(StepState* s) {
    if (gCurrent) gCurrent->Track(s);
}

void UntrackStep(StepState* s) {
    if (gCurrent) gCurrent->Untrack(s);
}

uint64_t NewTicket() {
    return Need().NewTicket();
}
void HandOverTicket(StepState* s, uint64_t ticket) {
    if (gCurrent) gCurrent->HandOver(s, ticket);
}
void CancelTicketed(uint64_t ticket) {
    if (gCurrent) gCurrent->Cancel(ticket);
}

WaitAwaiter::~WaitAwaiter() {
    // Tickets start at 1, so 0 means no wait; await_resume and a move both reset it, and a nonzero
    // ticket here belongs to a wait that never completed.
    if (ticket) CancelTicketed(ticket);
}

}  // namespace detail

uint64_t wait_game::RegisterGame(detail::StepState* s, double seconds) {
    return Need().AddTimer(true, s, seconds);
}
uint64_t wait_real::RegisterReal(detail::StepState* s, double seconds) {
    return Need().AddTimer(false, s, seconds);
}
uint64_t next_frame::RegisterFrame(detail::StepState* s) {
    return Need().AddNextFrame(s);
}
uint64_t wait_until::RegisterUntil(detail::StepState* s, std::function<bool()>* pred) {
    return Need().AddUntil(s, pred);
}

}  // namespace engine
