#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The middle times of a measure and its floor, taken in turns: on a shared machine a round now
// and then waits long for the disk, which a mean would count against whichever side met it.
inline double MedianSeconds(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    return n == 0 ? 0 : n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

// With the times taken in pairs (the same round), also the middle ratio of a pair, which a
// burst of load on the machine spoils only for the rounds it meets.
inline void ReportMediansAgainstFloor(benchmark::State& state, const std::vector<double>& program,
                                      const std::vector<double>& floor) {
    const double p = MedianSeconds(program), f = MedianSeconds(floor);
    state.counters["median ms"] = p * 1e3;
    state.counters["floor median ms"] = f * 1e3;
    state.counters["x floor median"] = f > 0 ? p / f : 0;
    if (program.size() != floor.size()) return;
    std::vector<double> pairs;
    for (size_t i = 0; i < program.size(); ++i)
        if (floor[i] > 0) pairs.push_back(program[i] / floor[i]);
    state.counters["x floor pairs median"] = MedianSeconds(pairs);
}
