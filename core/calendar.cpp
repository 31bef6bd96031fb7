/*
 * Turns calendar dates into day numbers and weekdays, and walks dates forward on the Gregorian
 * calendar. Month lengths come from the month table through helpers that check the month first,
 * with is_leap_year() supplying the extra day. evaluate_date() screens a date before day_number()
 * sees it, because day_number() checks nothing itself. next_calendar_day() steps a date in place,
 * while end_date() covers a whole span at once.
 */
#include "core/calendar.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kv {

// Common-year figures: February stays at 28, and month_length() and day_number() add the leap day
// themselves.
const std::array<MonthInfo, 12> kMonths = {{
    {0, 31, "JANUARY", "JAN"},
    {31, 28, "FEBRUARY", "FEB"},
    {59, 31, "MARCH", "MAR"},
    {90, 30, "APRIL", "APR"},
    {120, 31, "MAY", "MAY"},
    {151, 30, "JUNE", "JUN"},
    {181, 31, "JULY", "JUL"},
    {212, 31, "AUGUST", "AUG"},
    {243, 30, "SEPTEMBER", "SEP"},
    {273, 31, "OCTOBER", "OCT"},
    {304, 30, "NOVEMBER", "NOV"},
    {334, 31, "DECEMBER", "DEC"},
}};

const std::array<WeekdayInfo, 7> kWeekdays = {{
    {"SUNDAY", "SUN"},
    {"MONDAY", "MON"},
    {"TUESDAY", "TUE"},
    {"WEDNESDAY", "WED"},
    {"THURSDAY", "THU"},
    {"FRIDAY", "FRI"},
    {"SATURDAY", "SAT"},
}};

namespace {

constexpr float kFirstYear = 1701;
constexpr float kLastYear = 4000;
// Days in 400 Gregorian years: the calendar repeats after them.
constexpr int64_t kDaysPer400Years = 146097;

bool month_in_range(int month) {
  return month >= 1 && month <= 12;
}

bool divides(double year, double by) {
  const double q = year / by;
  return q == std::floor(q);
}

// Length of the month in that year; 0 for a month outside 1-12, so that a
// stray month never reads past the table.
int month_length(int month, float year) {
  if (!month_in_range(month)) return 0;
  const int extra = (month == 2 && is_leap_year(year)) ? 1 : 0;
  return kMonths[std::size_t(month - 1)].days_in_month + extra;
}

int days_before(int month) {
  return month_in_range(month) ? kMonths[std::size_t(month - 1)].days_before : 0;
}

// A month of 32767 steps to 32768 in next_calendar_day(), and a plain cast would wrap that to a
// negative number.
int16_t clamp16(int64_t v) {
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return int16_t(v);
}

}  // namespace

const MonthInfo* month_info(int month) {
  return month_in_range(month) ? &kMonths[std::size_t(month - 1)] : nullptr;
}

const WeekdayInfo* weekday_info(int weekday) {
  return weekday >= 0 && weekday <= 6 ? &kWeekdays[std::size_t(weekday)] : nullptr;
}

std::string_view month_name(int month) {
  const MonthInfo* info = month_info(month);
  return info ? info->full_name : "";
}

std::string_view weekday_name(int weekday) {
  const WeekdayInfo* info = weekday_info(weekday);
  return info ? info->full_name : "";
}

bool is_leap_year(float year) {
  const double y = year;
  return divides(y, 4) && !(divides(y, 100) && !divides(y, 400));
}

bool date_acceptable(const CalendarDate& date) {
  if (!month_in_range(date.month)) return false;
  if (date.day <= 0 || date.day >= 32) return false;
  // Written so that NaN fails; a year must also be a whole number.
  if (!(date.year >= kFirstYear && date.year <= kLastYear)) return false;
  if (date.year != std::floor(date.year)) return false;
  return month_length(date.month, date.year) >= date.day;
}

// A refused date comes back with day number 0 and weekday 0, which also describe a real Sunday, so
// callers must look at accepted first.
DateCheck evaluate_date(const CalendarDate& date) {
  if (!date_acceptable(date)) return {};
  const float n = day_number(date);
  return {true, n, weekday_index(n)};
}

float day_number(const CalendarDate& date) {
  // Every value stays a whole number below 2^24 for accepted dates, so double
  // arithmetic gives exactly what single precision would.
  const double y = double(date.year) - 1600;
  const double a = std::floor(y / 4);
  const double b = std::floor(a / 25);
  const double c = std::floor(y / 400);
  const double leap = is_leap_year(date.year) ? 1 : 0;
  // The leap day of the year itself is already in these counts, so it is taken out here and given
  // back from March on. For 1 March 2000: 146000 + 96 + (1 - 1 - 1) = 146095, then 59 + 1, then
  // the leap day, giving 146156.
  double n = 365 * y + (a - b) + (c - leap - 1);
  n += days_before(date.month) + date.day;
  if (date.month >= 3) n += leap;
  return float(n);
}

int16_t weekday_index(float day_number) {
  if (!std::isfinite(day_number)) return 0;
  double r = std::fmod(double(day_number), 7.0);
  // fmod keeps the sign of its argument: -1 stays -1 and becomes 6, Saturday. A tiny negative
  // remainder can round up to exactly 7, hence the last test.
  if (r < 0) r += 7;
  const int w = int(r);
  return int16_t(w >= 7 ? 0 : w);
}

int32_t days_lived(float birth_day_number, float other_day_number) {
  const double d = std::fabs(double(birth_day_number) - double(other_day_number));
  // Negated so that NaN lands here too: it yields 0, while an infinite or too large gap yields
  // INT32_MAX.
  if (!(d <= double(std::numeric_limits<int32_t>::max()))) return d > 0 ? INT32_MAX : 0;
  return int32_t(d);
}

void next_calendar_day(CalendarDate& date, int16_t& weekday) {
  int day = date.day + 1;
  int month = date.month;
  if (month_length(month, date.year) < day) {
    ++month;
    day = 1;
  }
  if (month == 13) {
    month = 1;
    date.year += 1;
  }
  date.month = clamp16(month);
  date.day = clamp16(day);
  // run_day_loop() starts one day back, so a Sunday start arrives as -1 and must become 0.
  weekday = int16_t(weekday >= 6 || weekday < 0 ? 0 : weekday + 1);
}

CalendarDate end_date(const CalendarDate& start, int32_t count) {
  int64_t em = start.month;
  // A day of the start month that may overshoot its end: 30 January 2023 with count 5 gives 34,
  // and taking off January's 31 leaves 3 February.
  int64_t ed = int64_t(count) + start.day - 1;
  float ey = start.year;
  // Whole 400-year cycles first, so a long count does not walk every month.
  if (ed > kDaysPer400Years + 31) {
    // Holding back 31 leaves ed between 31 and 146127, so it stays positive.
    const int64_t cycles = (ed - 31) / kDaysPer400Years;
    ed -= cycles * kDaysPer400Years;
    ey += float(cycles * 400);
  }
  for (;;) {
    if (em > 12) {
      em = 1;
      ey += 1;
    }
    const int length = month_length(int(em), ey);
    if (length >= ed) break;
    ed -= length;
    ++em;
  }
  return {clamp16(em), clamp16(ed), ey};
}

// Floors to hundredths instead of rounding: 10000 days are 27.378 years and give 27.37.
float years_lived(int32_t days) {
  const double per_year = days > 1450 ? 365.25 : 365.0;
  return float(std::floor(double(days) * 100 / per_year) / 100);
}

}  // namespace kv
