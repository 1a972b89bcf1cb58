#include "common/value_format.h"
#include "core/mvars.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {
// Bill amounts as shops have them: two decimals, mostly below ten thousand.
std::vector<double> amounts(int n) {
    std::mt19937 random(42);
    std::lognormal_distribution<double> size(4.0, 1.6);
    std::vector<double> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(std::round(size(random) * 100) / 100);
    return out;
}
}  // namespace

// Formats 100,000 amounts with one formatting function, in the formats of a login.
template <QString (*Format)(const QVariant&)>
static void formatAmounts(benchmark::State& state) {
    TMVars vars;
    MVars = &vars;
    const std::vector<double> values = amounts(100000);
    for (auto _ : state) {
        qsizetype length = 0;
        for (double v : values) length += Format(v).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * qint64(values.size()));
    MVars = nullptr;
}

static void BM_Format100000Amounts(benchmark::State& state) { formatAmounts<&FormatAmtSep>(state); }
BENCHMARK(BM_Format100000Amounts)->Unit(benchmark::kMillisecond);

static void BM_100000AmountsInCapitals(benchmark::State& state) { formatAmounts<&AmountToCapital>(state); }
BENCHMARK(BM_100000AmountsInCapitals)->Unit(benchmark::kMillisecond);
