#pragma once
// The day loop behind every chart. It steps a running copy of the request's
// date, weekday and days lived through the chart days (the request itself
// never changes, so a run started again prints the same chart) and hands each
// day to an output: the screen, the printer, or none for the forecast
// evaluation.

#include <array>
#include <cstdint>
#include <string>

#include "core/calendar.h"
#include "core/chart_request.h"

namespace kv {

enum class ChartMedium { screen, printer, none };

// One day of the chart as the loop hands it on.
struct ChartDay {
  bool last = false;
  CalendarDate date;
  int16_t weekday = 0;
  int32_t days = 0;  // days lived on this date
  DayPositions positions;
};

// A line before a day's line (New Year, Friday the 13th, birthday), in the
// medium's words: tab to col, then the text.
struct SpecialLine {
  int col = 1;
  std::string text;
};

// One plotted symbol: 'E', 'P', 'I' or the median '|', at its column.
struct PlotSymbol {
  int col = 0;
  char symbol = ' ';
};

// The plot of a day line, left to right. The row stops after the symbol
// that places the last of the three letters and the median line; otherwise
// its tabs run on to trailing_tab (0: nothing more to write).
struct PlotRow {
  std::array<PlotSymbol, 4> symbols{};
  int count = 0;
  int trailing_tab = 0;
};

class ChartSink {
 public:
  virtual ~ChartSink() = default;
  virtual ChartMedium medium() const = 0;
  // Writes and ends a special line, counts it and makes the page check
  // (the day's own line still follows).
  virtual void special_line(const SpecialLine& line, const ChartDay& day) = 0;
  // Writes the day's line and ends it, and counts it.
  virtual void day_line(const ChartDay& day) = 0;
  // After the day's line: the spacing and the page check.
  virtual void day_done(const ChartDay& day) = 0;
};

// Runs day_count days of the request through the sink; returns the
// positions of the last day.
DayPositions run_day_loop(const ChartRequest& request, int day_count, ChartSink& sink);

// Weekday, month, day and year: always 18 characters, so the marks start
// at column 19.
std::string date_prefix(const ChartDay& day);
// Letters take precedence E over P over I, and every letter over the median.
PlotRow plot_row(const DayPositions& positions);

}  // namespace kv
