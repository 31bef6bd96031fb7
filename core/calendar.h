#pragma once
// Calendar tables and date arithmetic. Years and day numbers are whole values
// held in single-precision reals, as the charts and summaries print them.

#include <array>
#include <cstdint>
#include <string_view>

namespace kv {

struct CalendarDate {
  int16_t month = 0;
  int16_t day = 0;
  float year = 0;
  bool operator==(const CalendarDate&) const = default;
};

struct MonthInfo {
  int days_before;  // days of a common year before the 1st of the month
  int days_in_month;
  const char* full_name;
  const char* short_name;
};

struct WeekdayInfo {
  const char* full_name;
  const char* short_name;
};

// Row m-1 is month m; row w is weekday index w (0 Sunday).
extern const std::array<MonthInfo, 12> kMonths;
extern const std::array<WeekdayInfo, 7> kWeekdays;

// The table rows of a month (1-12) and a weekday index (0-6); null outside.
const MonthInfo* month_info(int month);
const WeekdayInfo* weekday_info(int weekday);
// Their full names, "" outside the tables.
std::string_view month_name(int month);
std::string_view weekday_name(int weekday);

bool is_leap_year(float year);

struct DateCheck {
  bool accepted = false;
  float day_number = 0;
  int16_t weekday = 0;
};

// The rules alone, without a message.
bool date_acceptable(const CalendarDate& date);
// The day number and weekday of an accepted date.
DateCheck evaluate_date(const CalendarDate& date);

// Days since Sunday 2 January 1600 (day 0); defined for accepted dates.
float day_number(const CalendarDate& date);
// 0 Sunday to 6 Saturday.
int16_t weekday_index(float day_number);
// Whole days between two day numbers, never negative.
int32_t days_lived(float birth_day_number, float other_day_number);
// Steps the date and weekday one day forward (day 0 of a month allowed).
void next_calendar_day(CalendarDate& date, int16_t& weekday);
// The date count - 1 days after start.
CalendarDate end_date(const CalendarDate& start, int32_t count);
// Days as years with two decimals, for the chart summary.
float years_lived(int32_t days);

}  // namespace kv
