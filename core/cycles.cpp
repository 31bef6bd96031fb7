#include "core/cycles.h"

#include <cmath>

namespace kv {

const std::array<CycleInfo, 3> kCycles = {{
    {'P', 23, 18.5},
    {'E', 28, 20.5},
    {'I', 33, 21.5},
}};

namespace {

constexpr int kMedian = 50;
// The P and I cycles cross downwards half a day after this position's day.
constexpr int kDescending = 52;

struct Mark {
  Cycle cycle;
  int position;
  const char* printer;
  const char* screen;
};

// Tested and written in this order.
constexpr Mark kMarks[] = {
    {Cycle::emotional, kMedian, "E* ", "E "},         {Cycle::physical, kMedian, "P+ ", "P+ "},
    {Cycle::intellectual, kMedian, "I+ ", "I+ "},     {Cycle::physical, kDescending, "P- ", "P- "},
    {Cycle::intellectual, kDescending, "I- ", "I- "},
};

}  // namespace

double cycle_value(int32_t days, int period) {
  const double q = double(days) / period;
  const double f = q - std::floor(q);
  return std::sin(f * double(kFullTurn));
}

int16_t cycle_position(int32_t days, Cycle cycle) {
  const CycleInfo& c = kCycles[std::size_t(cycle)];
  int r = int(std::floor(cycle_value(days, c.period) * c.amplitude)) + kMedian;
  // Keeps the low side as far from the median as the high side.
  if (r <= kMedian - 2) ++r;
  return int16_t(r);
}

std::string critical_marks(int16_t p, int16_t e, int16_t i, MarkOutput output) {
  const int16_t by_cycle[] = {p, e, i};
  std::string marks;
  for (const Mark& m : kMarks)
    if (by_cycle[std::size_t(m.cycle)] == m.position)
      marks += output == MarkOutput::printer ? m.printer : m.screen;
  return marks;
}

}  // namespace kv
