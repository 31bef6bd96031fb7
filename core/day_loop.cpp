#include "core/day_loop.h"

#include <cmath>

#include "core/cycles.h"
#include "core/number_text.h"

namespace kv {

namespace {

constexpr int kMedian = 50;
constexpr int kFirstPlotPos = 28;
constexpr int kLastPlotPos = 73;
// A plotted position is written this many columns to its right.
constexpr int kPlotColOffset = 2;
// All three letters and the median line.
constexpr int kSymbolsPerRow = 4;

constexpr int kFriday = 5;

struct SpecialTexts {
  SpecialLine new_year;
  SpecialLine friday_13th;
  int birthday_col;
};

const SpecialTexts kScreenTexts{
    {42, "** HAPPY NEW YEAR **"}, {34, "** BEWARE??? FRIDAY THE THIRTEENTH **"}, 41};
const SpecialTexts kPrinterTexts{
    {40, "**** HAPPY NEW YEAR ****"}, {34, "** BEWARE??? FRIDAY THE THIRTEENTH **"}, 41};

SpecialLine birthday_line(int col, const CalendarDate& date, const CalendarDate& birth) {
  const float age = std::fabs(date.year - birth.year);
  return {col, "** HAPPY" + number_text(age) + "BIRTHDAY **"};
}

// The special lines of the day, each tested on its own, in this order.
void write_special_lines(const ChartDay& day, const CalendarDate& birth, ChartSink& sink) {
  const SpecialTexts& texts = sink.medium() == ChartMedium::screen ? kScreenTexts : kPrinterTexts;
  const CalendarDate& d = day.date;
  if (d.month == 1 && d.day == 1) sink.special_line(texts.new_year, day);
  if (day.weekday == kFriday && d.day == 13) sink.special_line(texts.friday_13th, day);
  if (d.month == birth.month && d.day == birth.day)
    sink.special_line(birthday_line(texts.birthday_col, d, birth), day);
}

DayPositions positions_on(int32_t days) {
  return {cycle_position(days, Cycle::physical), cycle_position(days, Cycle::emotional),
          cycle_position(days, Cycle::intellectual)};
}

char symbol_at(int pos, const DayPositions& p) {
  if (pos == p.e) return 'E';
  if (pos == p.p) return 'P';
  if (pos == p.i) return 'I';
  if (pos == kMedian) return '|';
  return 0;
}

}  // namespace

DayPositions run_day_loop(const ChartRequest& request, int day_count, ChartSink& sink) {
  ChartDay day;
  day.date = request.start_date;
  // One day back, so that the first step lands on the start date itself.
  day.date.day = int16_t(day.date.day - 1);
  day.weekday = int16_t(request.start_weekday - 1);
  day.days = request.days - 1;
  for (int i = 1; i <= day_count; ++i) {
    day.last = i == day_count;
    ++day.days;
    next_calendar_day(day.date, day.weekday);
    day.positions = positions_on(day.days);
    if (sink.medium() != ChartMedium::none) write_special_lines(day, request.birth_date, sink);
    sink.day_line(day);
    sink.day_done(day);
  }
  return day.positions;
}

std::string date_prefix(const ChartDay& day) {
  const WeekdayInfo* weekday = weekday_info(day.weekday);
  const MonthInfo* month = month_info(day.date.month);
  std::string s = weekday ? weekday->short_name : "   ";
  s += "  ";
  s += month ? month->short_name : "   ";
  // Keeps the day right-aligned.
  if (day.date.day < 10) s += ' ';
  s += number_text(long(day.date.day));
  s += number_text(day.date.year);
  return s;
}

PlotRow plot_row(const DayPositions& positions) {
  PlotRow row;
  int placed = 0;
  for (int pos = kFirstPlotPos; pos <= kLastPlotPos; ++pos) {
    const char symbol = symbol_at(pos, positions);
    if (symbol == 0) continue;
    row.symbols[std::size_t(row.count++)] = {pos + kPlotColOffset, symbol};
    // A letter on the median line stands for the line too.
    if (pos == kMedian && symbol != '|') ++placed;
    ++placed;
    if (placed >= kSymbolsPerRow) return row;
  }
  // The row's tabs went on to the last position.
  const int end_col = kLastPlotPos + kPlotColOffset;
  if (row.count == 0 || row.symbols[std::size_t(row.count - 1)].col < end_col)
    row.trailing_tab = end_col;
  return row;
}

}  // namespace kv
