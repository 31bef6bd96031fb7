#pragma once
// Biorhythm cycle values, chart positions and critical-day marks.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// A critical-day mark: the cycle at the position that earns it, its texts on
// the printer and the screen, and the cover sheet legend's words for it.
struct CriticalMark {
  Cycle cycle;
  int position;
  std::string_view printer;
  std::string_view screen;
  std::string_view legend;
};

// Tested and written in this order.
inline constexpr std::array<CriticalMark, 5> kCriticalMarks = {{
    {Cycle::emotional, 50, "E* ", "E ", "E* ASCENDING or DESCENDING `E' CYCLE"},
    {Cycle::physical, 50, "P+ ", "P+ ", "P+ ASCENDING               `P' CYCLE"},
    {Cycle::intellectual, 50, "I+ ", "I+ ", "I+ ASCENDING               `I' CYCLE"},
    // The P and I cycles cross downwards half a day after the day at 52.
    {Cycle::physical, 52, "P- ", "P- ", "P- DESCENDING              `P' CYCLE"},
    {Cycle::intellectual, 52, "I- ", "I- ", "I- DESCENDING              `I' CYCLE"},
}};

// Whether the day with these positions carries the mark.
bool has_critical_mark(const CriticalMark& mark, int16_t p, int16_t e, int16_t i);

// The mark text before the plot of a chart line ("E* P+ " and so on).
std::string critical_marks(int16_t p, int16_t e, int16_t i, MarkOutput output);

}  // namespace kv
