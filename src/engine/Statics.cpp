#include "engine/Statics.h"

#include <cassert>
#include <deque>

#include "engine/Runtime.h"

namespace engine {
namespace {

// Built on first use, so registrations made during static initialisation find it. A deque:
// a reset may make a function register its statics on first use, which must leave the
// running reset where it is.
std::deque<std::function<void()>>& Resets() {
    static std::deque<std::function<void()>> resets;
    return resets;
}

}  // namespace

void RegisterReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetStatics() {
    assert(!Runtime::Current() && "statics are reset only while no runtime exists");
    // By index, so that resets registered meanwhile run too.
    auto& resets = Resets();
    for (size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace engine
