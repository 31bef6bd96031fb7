/*
 * Converts a day count into a position on a cycle's sine curve and finds the critical marks that a
 * day's three positions earn.
 */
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

}  // namespace

double cycle_value(int32_t days, int period) {
  const double q = double(days) / period;
  // Floor keeps the fraction in the cycle for negative counts too: day -1 of 23 becomes 22/23.
  const double f = q - std::floor(q);
  return std::sin(f * double(kFullTurn));
}

// Physical day 17 floors -18.46 to -19, giving 31, which is lifted to 32. A 49 is left alone, so
// 48 and 49 both end as 49.
int16_t cycle_position(int32_t days, Cycle cycle) {
  const CycleInfo& c = kCycles[std::size_t(cycle)];
  int r = int(std::floor(cycle_value(days, c.period) * c.amplitude)) + kMedian;
  // Keeps the low side as far from the median as the high side.
  if (r <= kMedian - 2) ++r;
  return int16_t(r);
}

bool has_critical_mark(const CriticalMark& mark, int16_t p, int16_t e, int16_t i) {
  // The order must follow the Cycle enum, which indexes it.
  const int16_t by_cycle[] = {p, e, i};
  return by_cycle[std::size_t(mark.cycle)] == mark.position;
}

std::string critical_marks(int16_t p, int16_t e, int16_t i, MarkOutput output) {
  std::string marks;
  for (const CriticalMark& m : kCriticalMarks)
    if (has_critical_mark(m, p, e, i))
      marks += output == MarkOutput::printer ? m.printer : m.screen;
  return marks;
}

}  // namespace kv
