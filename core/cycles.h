#pragma once
// Biorhythm cycle values, chart positions and critical-day marks.

#include <array>
#include <cstdint>
#include <string>

namespace kv {

enum class Cycle { physical, emotional, intellectual };

struct CycleInfo {
  char letter;
  int period;
  double amplitude;
};

// Indexed by Cycle.
extern const std::array<CycleInfo, 3> kCycles;

// The full-turn constant: 6.28318 as a single-precision value.
inline constexpr float kFullTurn = 6.28318f;

// Sine of the completed fraction of the cycle, in [-1, 1].
double cycle_value(int32_t days, int period);
// Position on the 0-100 chart scale, 50 the median.
int16_t cycle_position(int32_t days, Cycle cycle);

enum class MarkOutput { printer, screen };

// The mark text before the plot of a chart line ("E* P+ " and so on).
std::string critical_marks(int16_t p, int16_t e, int16_t i, MarkOutput output);

}  // namespace kv
