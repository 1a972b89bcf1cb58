#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

// The counters of a measure taken beside its floor: the floor's time, the ratio to it, and,
// once the same measure has run at a tenth of this size, how much both grew with the data.
// Seconds are the totals over the benchmark's iterations.
inline void ReportAgainstFloor(benchmark::State& state, const std::string& measure, long size, double programSeconds,
                               double floorSeconds) {
    static std::map<std::pair<std::string, long>, std::pair<double, double>> perIteration;
    const double n = double(state.iterations());
    const double program = programSeconds / n, floor = floorSeconds / n;
    perIteration[{measure, size}] = {program, floor};
    state.counters["floor ms"] = floor * 1e3;
    state.counters["x floor"] = program / floor;
    const auto tenth = perIteration.find({measure, size / 10});
    if (size % 10 != 0 || tenth == perIteration.end()) return;
    state.counters["grew x"] = program / tenth->second.first;
    state.counters["floor grew x"] = floor / tenth->second.second;
}
