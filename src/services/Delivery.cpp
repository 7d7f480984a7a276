/*
 * Queues callbacks and runs them from a BeginFrame hook on the current runtime. Post stamps each
 * with a due time, a frame and a sequence number; Tick takes out the due ones, sorts them and runs
 * them. An exception from one is logged and the next still runs.
 */
#include "services/Delivery.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace services {

Delivery::Delivery(double delaySeconds)
    : delay_(std::max(0.0, delaySeconds)), runtime_(engine::Runtime::Current()) {
    assert(runtime_ && "a service delivers its answers on a running engine::Runtime");
    hook_ = runtime_->AddHook(engine::FramePhase::BeginFrame, [this] { Tick(); });
}

Delivery::~Delivery() {
    *alive_ = false;
    // The hook captures this, so it goes with the object, unless the stored runtime is no longer
    // the current one.
    if (runtime_ && engine::Runtime::Current() == runtime_) runtime_->RemoveHook(hook_);
}

void Delivery::Post(std::function<void()> answer) {
    items_.push_back(Item{engine::Time::realtimeSinceStartup() + delay_, engine::Time::frameCount(),
                          nextSeq_++, std::move(answer)});
}

void Delivery::SetDelay(double seconds) {
    delay_ = std::max(0.0, seconds);
}

void Delivery::Tick() {
    if (held_ || items_.empty()) return;
    const double now = engine::Time::realtimeSinceStartup();
    const uint64_t frame = engine::Time::frameCount();
    std::vector<Item> due;
    std::vector<Item> later;
    for (auto& item : items_)
        (item.frame < frame && item.due <= now + 1e-9 ? due : later).push_back(std::move(item));
    // The queue is settled before an answer runs, so an answer that calls Post does not disturb
    // the loop below.
    items_ = std::move(later);
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // A local copy keeps the flag readable after an answer has destroyed this object.
    auto alive = alive_;
    for (auto& item : due) {
        // An answer may end the service that carries it; the rest is then dropped.
        if (!*alive) return;
        try {
            item.answer();
        } catch (const std::exception& e) {
            engine::LogError(std::string("Unhandled exception in a service answer: ") + e.what());
        } catch (...) {
            engine::LogError("Unhandled exception in a service answer");
        }
    }
}

}  // namespace services
