// Cycle positions and critical marks for the longest chart a request allows.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/cycles.h"

namespace {

// The largest int16_t, held in 32 bits because the days lived run past it: 11000 + 32767 = 43767.
constexpr int32_t kChartDays = 32767;
// A birth some thirty years before the chart, so the day counts are typical.
constexpr int32_t kFirstDayLived = 11000;

void ChartPositionsAndMarks(benchmark::State& state) {
  // The argument is a flag named "printer" in the results: 0 takes the screen's marks, 1 the
  // printer's.
  const auto output = state.range(0) == 0 ? kv::MarkOutput::screen : kv::MarkOutput::printer;
  for (auto _ : state) {
    std::size_t mark_chars = 0;
    for (int32_t d = kFirstDayLived; d < kFirstDayLived + kChartDays; ++d) {
      const int16_t p = kv::cycle_position(d, kv::Cycle::physical);
      const int16_t e = kv::cycle_position(d, kv::Cycle::emotional);
      const int16_t i = kv::cycle_position(d, kv::Cycle::intellectual);
      const std::string marks = kv::critical_marks(p, e, i, output);
      mark_chars += marks.size();
      benchmark::DoNotOptimize(p + e + i);
    }
    // Using the summed lengths keeps the compiler from dropping the mark strings as unused work.
    benchmark::DoNotOptimize(mark_chars);
  }
  // One item is one chart day: three positions and one mark string.
  state.SetItemsProcessed(state.iterations() * kChartDays);
}
BENCHMARK(ChartPositionsAndMarks)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"printer"})
    ->Unit(benchmark::kMillisecond);

// The same days without the marks, so the gap to the benchmark above is roughly what building the
// mark strings costs.
void ChartPositionsOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (int32_t d = kFirstDayLived; d < kFirstDayLived + kChartDays; ++d) {
      benchmark::DoNotOptimize(kv::cycle_position(d, kv::Cycle::physical));
      benchmark::DoNotOptimize(kv::cycle_position(d, kv::Cycle::emotional));
      benchmark::DoNotOptimize(kv::cycle_position(d, kv::Cycle::intellectual));
    }
  }
  state.SetItemsProcessed(state.iterations() * kChartDays);
}
BENCHMARK(ChartPositionsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
