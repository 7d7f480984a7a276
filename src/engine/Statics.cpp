#include "engine/Statics.h"

#include <cassert>
#include <vector>

#include "engine/Runtime.h"

namespace engine {
namespace {

// Built on first use, so registrations made during static initialisation find it.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

void RegisterReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetStatics() {
    assert(!Runtime::Current() && "statics are reset only while no runtime exists");
    // By index: a reset may touch a function whose statics register on first use.
    auto& resets = Resets();
    for (size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace engine
