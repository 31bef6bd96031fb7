/*
 * Writes one chart day to whichever medium stands behind DayLineOutput: date prefix, critical
 * marks if there are some, then the plot symbols at their columns. Text and tabs leave strictly
 * left to right, so one routine serves every implementation.
 */
#include "printouts/day_line.h"

#include <string>

namespace kv {

namespace {

const Scheme& symbol_colours(char symbol, const DayLineColours& colours) {
  switch (symbol) {
    case 'P':
      return colours.physical;
    case 'E':
      return colours.emotional;
    case 'I':
      return colours.intellectual;
    default:
      return colours.median;
  }
}

}  // namespace

void write_day_line(const ChartDay& day, MarkOutput marks, const DayLineColours& colours,
                    DayLineOutput& out) {
  out.text(date_prefix(day), colours.prefix);
  const DayPositions& p = day.positions;
  const std::string mark_text = critical_marks(p.p, p.e, p.i, marks);
  if (!mark_text.empty()) out.text(mark_text, colours.marks);
  const PlotRow row = plot_row(p);
  for (int k = 0; k < row.count; ++k) {
    const PlotSymbol& s = row.symbols[std::size_t(k)];
    out.tab(s.col);
    // A one-character view into `row`, valid only during this call.
    out.text(std::string_view(&s.symbol, 1), symbol_colours(s.symbol, colours));
  }
  // 0 means no trailing tab.
  if (row.trailing_tab) out.tab(row.trailing_tab);
}

}  // namespace kv
