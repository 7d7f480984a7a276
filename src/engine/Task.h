#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Asynchronous steps on the main thread, as C++20 coroutines.
//
// A Task<T> starts running as soon as it is called and runs synchronously up to its first
// wait. Then it either gets awaited (`co_await Foo()`: the awaiting step resumes when it
// finishes and gets its value or its exception), handed to Component::StartRoutine (it is
// then a routine, stopped with its object), or dropped (it runs on freely to its end).
//
// Every wait names its clock: wait_game (seconds of game time: stands still at time scale
// 0), wait_real (unscaled seconds), next_frame, wait_until (a condition tested once per
// frame). Outside callbacks complete a Promise<T>; whoever awaits it resumes on the main
// thread at the scheduler's point of the frame, never inside the callback.
//
// A step awaited by value (`co_await Foo()` or `co_await std::move(task)`) belongs to the
// awaiting step and is stopped with it; one awaited by reference (`co_await task`) is not.
// An exception that escapes a step nobody awaits is logged as an unhandled error and ends
// only that step.
namespace engine {

class Scheduler;

namespace detail {

struct StepState {
    virtual ~StepState() = default;
    std::coroutine_handle<> frame;      // while the step has not finished
    StepState* continuation = nullptr;  // the step awaiting this one
    std::exception_ptr error;
    bool done = false;
    bool cancelled = false;
    bool suspended = false;        // parked at a wait (as opposed to running now)
    bool cancelRequested = false;  // stop asked while running: stop at the next wait
    bool owned = false;            // awaited by value or held as a routine
    bool errorObserved = false;
    bool released = false;  // no Task object holds it any more
};

template <class T>
struct ValueState : StepState {
    std::optional<T> value;
};
template <>
struct ValueState<void> : StepState {};

// Resumes a parked step (main thread only).
void ResumeStep(StepState* s);
// Stops a step: a parked one is destroyed now, a running one at its next wait.
void CancelStep(StepState* s);
// Called when a finished step's error has no one to see it.
void ReportUnhandled(StepState* s);
void TrackStep(StepState* s);
void UntrackStep(StepState* s);

struct PromiseBase {
    StepState* state = nullptr;
};

// Shared by every awaiter: parks the step, or stops it when a stop was asked meanwhile.
// Answers false when the frame was destroyed instead of parked.
template <class P>
bool ParkStep(std::coroutine_handle<P> h) {
    StepState* s = h.promise().state;
    if (s->cancelRequested) {
        UntrackStep(s);
        s->cancelled = true;
        s->frame = {};
        h.destroy();
        return false;
    }
    s->suspended = true;
    return true;
}

template <class T>
struct TaskPromise;

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        // Copy what we need before the frame (and this awaiter with it) goes away.
        std::shared_ptr<StepState> st = h.promise().keep;
        StepState* s = st.get();
        s->done = true;
        s->frame = {};
        UntrackStep(s);
        StepState* cont = s->continuation;
        s->continuation = nullptr;
        h.destroy();
        if (s->error && !cont && (s->released || s->owned)) ReportUnhandled(s);
        if (cont && cont->frame) {
            cont->suspended = false;
            return cont->frame;
        }
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

}  // namespace detail

template <class T = void>
class Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::ValueState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Task(Task&& o) noexcept : state_(std::move(o.state_)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            state_ = std::move(o.state_);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // Dropping an unfinished task lets it run on by itself.
    ~Task() { Release(); }

    bool valid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsCancelled() const { return state_ && state_->cancelled; }
    bool HasError() const { return state_ && state_->error; }
    // The value of a finished task (asserts that it finished without error).
    template <class U = T>
    std::enable_if_t<!std::is_void_v<U>, const U&> Result() const {
        assert(IsDone() && !state_->error && state_->value);
        return *state_->value;
    }
    // Rethrows the error of a finished task, if any (marks it seen).
    void RethrowIfError() const {
        if (state_ && state_->error) {
            state_->errorObserved = true;
            std::rethrow_exception(state_->error);
        }
    }
    // Lets the task run on by itself (the same as dropping it).
    void Detach() { Release(); }

    // Owning await: the awaited step belongs to the awaiting one.
    auto operator co_await() && { return Awaiter{std::move(state_), true}; }
    // Non-owning await: stopping the awaiting step leaves this one running.
    auto operator co_await() & { return Awaiter{state_, false}; }

    std::shared_ptr<State> state() const { return state_; }

  private:
    struct Awaiter {
        std::shared_ptr<State> st;
        bool owning;
        detail::StepState* waiter = nullptr;

        bool await_ready() const noexcept { return !st || st->done || st->cancelled; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            if (!detail::ParkStep(h)) return true;
            waiter = h.promise().state;
            st->continuation = waiter;
            if (owning) st->owned = true;
            return true;
        }
        T await_resume() {
            waiter = nullptr;
            assert(st && "awaited an empty Task");
            if (st->cancelled) throw std::runtime_error("awaited step was stopped");
            if (st->error) {
                st->errorObserved = true;
                std::rethrow_exception(st->error);
            }
            if constexpr (!std::is_void_v<T>) return std::move(*st->value);
        }
        Awaiter(std::shared_ptr<State> s, bool own) : st(std::move(s)), owning(own) {}
        Awaiter(Awaiter&& o) noexcept : st(std::move(o.st)), owning(o.owning), waiter(o.waiter) {
            o.waiter = nullptr;
        }
        ~Awaiter() {
            // Destroyed while parked on the step: the awaiting step was stopped.
            if (waiter && st && !st->done) {
                st->continuation = nullptr;
                if (owning) detail::CancelStep(st.get());
            }
        }
    };

    void Release() {
        if (!state_) return;
        state_->released = true;
        if (state_->done && state_->error && !state_->errorObserved && !state_->owned)
            detail::ReportUnhandled(state_.get());
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

namespace detail {

template <class T>
struct TaskPromiseCommon : PromiseBase {
    std::shared_ptr<ValueState<T>> keep = std::make_shared<ValueState<T>>();
    TaskPromiseCommon() { state = keep.get(); }
    Task<T> get_return_object() {
        keep->frame =
            std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
        TrackStep(keep.get());
        return Task<T>(keep);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { keep->error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseCommon<T> {
    template <class U>
    void return_value(U&& v) {
        this->keep->value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseCommon<void> {
    void return_void() {}
};

// Base of the scheduler-parked waits: registers on park, unregisters if destroyed parked.
struct WaitAwaiter {
    uint64_t ticket = 0;
    WaitAwaiter() = default;
    WaitAwaiter(WaitAwaiter&& o) noexcept : ticket(o.ticket) { o.ticket = 0; }
    ~WaitAwaiter();
    void await_resume() noexcept { ticket = 0; }
};

}  // namespace detail

// Waits `seconds` of game time (scaled; stands still at time scale 0). At least one frame.
struct wait_game : detail::WaitAwaiter {
    double seconds;
    explicit wait_game(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        if (!detail::ParkStep(h)) return true;
        ticket = RegisterGame(h.promise().state, seconds);
        return true;
    }
    static uint64_t RegisterGame(detail::StepState* s, double seconds);
};

// Waits `seconds` of real (unscaled) time. At least one frame.
struct wait_real : detail::WaitAwaiter {
    double seconds;
    explicit wait_real(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        if (!detail::ParkStep(h)) return true;
        ticket = RegisterReal(h.promise().state, seconds);
        return true;
    }
    static uint64_t RegisterReal(detail::StepState* s, double seconds);
};

// Resumes at the scheduler's point of the next frame.
struct next_frame : detail::WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        if (!detail::ParkStep(h)) return true;
        ticket = RegisterFrame(h.promise().state);
        return true;
    }
    static uint64_t RegisterFrame(detail::StepState* s);
};

// Tests the condition now, then once per frame until it holds.
struct wait_until : detail::WaitAwaiter {
    std::function<bool()> pred;
    explicit wait_until(std::function<bool()> p) : pred(std::move(p)) {}
    wait_until(wait_until&&) = default;
    bool await_ready() const { return pred(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        if (!detail::ParkStep(h)) return true;
        ticket = RegisterUntil(h.promise().state, &pred);
        return true;
    }
    static uint64_t RegisterUntil(detail::StepState* s, std::function<bool()>* pred);
};

// A result that an outside callback delivers. Copies share one state; any number of steps
// may await it; the value is set once (later sets are ignored and answer false).
template <class T = void>
class Promise {
  public:
    Promise() : shared_(std::make_shared<SharedState>()) {}

    bool IsSet() const { return shared_->set; }

    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    bool SetValue(U value) {
        if (shared_->set) return false;
        shared_->value.emplace(std::move(value));
        return Finish();
    }
    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    bool SetValue() {
        if (shared_->set) return false;
        return Finish();
    }
    bool SetException(std::exception_ptr e) {
        if (shared_->set) return false;
        shared_->error = std::move(e);
        return Finish();
    }
    template <class U = T>
    std::enable_if_t<!std::is_void_v<U>, const U&> Value() const {
        assert(shared_->set && !shared_->error);
        return *shared_->value;
    }

    auto operator co_await() const { return Awaiter{shared_}; }

    // A step that waits for the promise and answers its value.
    Task<T> AsTask() const { co_return co_await *this; }

  private:
    struct SharedState {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        bool set = false;
        std::exception_ptr error;
        std::vector<std::pair<detail::StepState*, uint64_t>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<SharedState> sh;
        uint64_t ticket = 0;
        bool await_ready() const noexcept { return sh->set; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            if (!detail::ParkStep(h)) return true;
            ticket = NextTicket();
            sh->waiters.emplace_back(h.promise().state, ticket);
            return true;
        }
        T await_resume() {
            ticket = 0;
            if (sh->error) std::rethrow_exception(sh->error);
            if constexpr (!std::is_void_v<T>) return *sh->value;
        }
        Awaiter(std::shared_ptr<SharedState> s) : sh(std::move(s)) {}
        Awaiter(Awaiter&& o) noexcept : sh(std::move(o.sh)), ticket(o.ticket) { o.ticket = 0; }
        ~Awaiter() {
            if (!ticket || !sh) return;
            // Stopped while waiting: leave the queue (or the ready list, if already set).
            auto& w = sh->waiters;
            for (auto it = w.begin(); it != w.end(); ++it)
                if (it->second == ticket) {
                    w.erase(it);
                    return;
                }
            CancelTicket(ticket);
        }
    };

    bool Finish() {
        shared_->set = true;
        auto waiters = std::move(shared_->waiters);
        shared_->waiters.clear();
        for (auto& [s, t] : waiters) HandOver(s, t);
        return true;
    }

    static uint64_t NextTicket();
    static void HandOver(detail::StepState* s, uint64_t ticket);
    static void CancelTicket(uint64_t ticket);

    std::shared_ptr<SharedState> shared_;
};

namespace detail {
uint64_t NewTicket();
void HandOverTicket(StepState* s, uint64_t ticket);  // queue for the next scheduler point
void CancelTicketed(uint64_t ticket);
}  // namespace detail

template <class T>
uint64_t Promise<T>::NextTicket() {
    return detail::NewTicket();
}
template <class T>
void Promise<T>::HandOver(detail::StepState* s, uint64_t ticket) {
    detail::HandOverTicket(s, ticket);
}
template <class T>
void Promise<T>::CancelTicket(uint64_t ticket) {
    detail::CancelTicketed(ticket);
}

}  // namespace engine
