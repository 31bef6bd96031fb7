#pragma once
// One chart day's line, built once for the screen and the printer: the date
// prefix, the critical-day marks and the plot, each part in the medium's
// colour for it.

#include <string_view>

#include "core/cycles.h"
#include "core/day_loop.h"
#include "ui/palette.h"

namespace kv {

// Where a day line goes; a medium without colours ignores them.
class DayLineOutput {
 public:
  virtual ~DayLineOutput() = default;
  virtual void text(std::string_view text, const Scheme& colours) = 0;
  virtual void tab(int col) = 0;
};

struct DayLineColours {
  Scheme prefix;
  Scheme marks;
  Scheme physical;
  Scheme emotional;
  Scheme intellectual;
  Scheme median;
};

// Writes the line without its line end.
void write_day_line(const ChartDay& day, MarkOutput marks, const DayLineColours& colours,
                    DayLineOutput& out);

}  // namespace kv
