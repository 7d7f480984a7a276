#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

// For the kill tests: when the recent saves of a player process returned, kept in memory
// shared across a fork, so the test can tell which saves a kill was allowed to lose (those of
// its last 100 ms). The clock is the machine's monotonic one, the same in both processes.
namespace qmtest {

// A kill may lose the saves of its last 100 ms, no more.
inline constexpr int64_t kMayLoseNs = 100'000'000;

inline int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The last N acknowledged versions of one thing with their times; written by one process,
// read by the other once the writer is dead.
template <size_t N>
struct AckRing {
    struct Ack {
        int64_t version = 0, ns = 0;
    };
    std::array<Ack, N> recent{};
    std::atomic<int64_t> count{0};

    void Acked(int64_t version) {
        recent[static_cast<size_t>(count.load()) % N] = {version, NowNs()};
        ++count;
    }
    // The newest version acknowledged no later than `ns`; `fallback` when the ring holds none.
    int64_t AckedBy(int64_t ns, int64_t fallback) const {
        const int64_t n = count;
        for (int64_t i = n - 1; i >= 0 && i >= n - static_cast<int64_t>(N); --i) {
            const Ack& a = recent[static_cast<size_t>(i) % N];
            if (a.ns <= ns) return a.version;
        }
        return fallback;
    }
};

}  // namespace qmtest
