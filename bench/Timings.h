#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the timing benchmarks share: microseconds between two clock readings, the median,
// p99 and mean of a run, and the folder a run writes into (given, or a fresh temporary one).
namespace bench {

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Stats {
    double median, p99, mean;
};

inline Stats Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    auto at = [&](double q) {
        return us[std::min(us.size() - 1, static_cast<size_t>(q * (us.size() - 1) + 0.5))];
    };
    return {at(0.5), at(0.99), sum / static_cast<double>(us.size())};
}

// `given` when set, else a new folder "<temp>/<prefix>-XXXXXX"; nothing when none can be made.
inline std::optional<std::string> RunFolder(const char* given, const char* prefix) {
    if (given) return std::string(given);
    std::string pattern = std::filesystem::temp_directory_path().string() + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return pattern;
}

}  // namespace bench
