#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>

// Start values of the records modules keep in statics for the life of the process: player
// data, sheet tables, queues, flags, caches, panels a window has looked up, service pointers,
// the log. Each module registers, next to its statics, how to put them back to the values
// they had when the process started; ResetStatics() runs every registration, so whatever
// runs next starts as in a fresh process. The test harness calls it before each test.
//
//     inline int selected_id = -1;
//     inline std::vector<int> picked;
//     inline const engine::StartValues startValues{selected_id, picked};
//
// StartValues copies what the variables hold when it is itself initialised, so it is
// defined below them in the same file (and, for a function's statics, inside the function
// right after them). A record that cannot be copied, or whose start takes more than an
// assignment, registers a function of its own with OnReset.
//
// A pointer that an object sets in its constructor and clears in its destructor (the
// current runtime, scene, scheduler) needs no registration: it is null whenever no such
// object exists. Constants need none either.
namespace engine {

// Adds a function that puts static records back to their start values. Safe to call during
// static initialisation and at any time after; functions run in the order they were added.
void RegisterReset(std::function<void()> reset);

// Runs every registered function, in order. Only between runs: it asserts that no runtime
// exists, since records may point into a running scene or service.
void ResetStatics();

namespace detail {
// A copy of one variable's value, which it can be given back.
template <class T>
struct StartValue {
    explicit StartValue(const T& v) : value(v) {}
    void AssignTo(T& v) const { v = value; }
    T value;
};
template <class T, size_t N>
struct StartValue<T[N]> {
    explicit StartValue(const T (&v)[N]) { std::copy(v, v + N, value.begin()); }
    void AssignTo(T (&v)[N]) const { std::copy(value.begin(), value.end(), v); }
    std::array<T, N> value;
};
}  // namespace detail

// Registers a reset that assigns the given variables the values they hold now.
template <class... T>
class StartValues {
  public:
    explicit StartValues(T&... vars) {
        RegisterReset([&vars..., start = std::tuple<detail::StartValue<T>...>(vars...)] {
            std::apply([&](const detail::StartValue<T>&... values) { (values.AssignTo(vars), ...); }, start);
        });
    }
};
template <class... T>
StartValues(T&...) -> StartValues<T...>;

// Registers a reset written out by hand.
class OnReset {
  public:
    explicit OnReset(std::function<void()> reset) { RegisterReset(std::move(reset)); }
};

}  // namespace engine
