#pragma once
// Small measures the benchmarks report beside their times.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace qvbench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The process's peak resident memory so far.
inline void peakMemory(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

// Runs a road and its yardstick alternately within every iteration, so that both see the
// same machine load; returns each one's time summed over the iterations. The iteration
// time is their sum (for UseManualTime).
struct Alternation {
    double road = 0, direct = 0;
    double ratio() const { return direct > 0 ? road / direct : 0; }
};
template <class Road, class Direct>
Alternation alternate(benchmark::State& state, Road&& road, Direct&& direct) {
    Alternation t;
    for (auto _ : state) {
        auto t0 = Clock::now();
        road();
        const double a = seconds(t0);
        t0 = Clock::now();
        direct();
        const double b = seconds(t0);
        t.road += a;
        t.direct += b;
        state.SetIterationTime(a + b);
    }
    return t;
}

} // namespace qvbench
