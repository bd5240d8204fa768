#pragma once
// How every benchmark of ours runs: warmed up first (else the first benchmark of a
// program absorbs the cold start: fonts, caches, page faults), repeated, and reported
// as the mean, median, standard deviation and coefficient of variation (the spread)
// of the repetitions. Use: BENCHMARK(BM_X)->Apply(qvbench::settle).
#include <benchmark/benchmark.h>

namespace qvbench {

constexpr int kRepetitions = 7;

inline void settle(benchmark::internal::Benchmark* b) {
    b->MinWarmUpTime(0.5)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

} // namespace qvbench
