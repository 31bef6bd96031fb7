/*
 * Checks the date arithmetic against std::chrono as an independent reference and against tables of
 * chosen edge cases. Helpers turn dates into chrono types and back, and day numbers are compared
 * with the distance from a fixed day zero. The long walks use ASSERT, so one wrong day stops them
 * instead of failing again on the many days that follow.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "core/number_text.h"

namespace kv {
namespace {

using namespace std::chrono;

// The day with number 0. It was a Sunday, so a day number modulo 7 is the weekday index: 36889 for
// 1 January 1701 leaves 6, a Saturday.
constexpr sys_days kDayZero = sys_days{std::chrono::year{1600} / January / 2};

// The year becomes a float, which holds whole years of this size exactly.
CalendarDate to_date(year_month_day ymd) {
  return {int16_t(unsigned(ymd.month())), int16_t(unsigned(ymd.day())), float(int(ymd.year()))};
}

// Chrono keeps an impossible day such as 30 February as it is, so the result can be asked for
// ok(). A fraction in the year would be cut off here.
year_month_day to_ymd(const CalendarDate& d) {
  return year{int(d.year)} / month{unsigned(d.month)} / day{unsigned(d.day)};
}

std::string text(const CalendarDate& d) {
  return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + number_text(d.year);
}

TEST(Calendar, TablesHoldTheMonthsAndWeekdays) {
  // days_before must equal the sum of the month lengths so far: 0, 31, 59 and so on. The table
  // describes a common year, hence 365 at the end.
  int before = 0;
  for (const MonthInfo& m : kMonths) {
    EXPECT_EQ(m.days_before, before) << m.full_name;
    EXPECT_EQ(std::string(m.full_name).substr(0, 3), m.short_name);
    before += m.days_in_month;
  }
  EXPECT_EQ(before, 365);
  EXPECT_STREQ(kMonths[8].full_name, "SEPTEMBER");
  EXPECT_STREQ(kWeekdays[0].full_name, "SUNDAY");
  EXPECT_STREQ(kWeekdays[3].short_name, "WED");
  EXPECT_STREQ(kWeekdays[6].full_name, "SATURDAY");
}

TEST(Calendar, LeapYearsFollowTheGregorianRule) {
  // The span covers the 400-year pattern seven times over.
  for (int y = 1600; y <= 4400; ++y) EXPECT_EQ(is_leap_year(float(y)), year{y}.is_leap()) << y;
}

// Every accepted date, walked one day at a time: the day number, the weekday,
// the next day and the check all agree with the standard calendar.
TEST(Calendar, EveryDateFrom1701To4000MatchesTheStandardCalendar) {
  const sys_days first = year{1701} / January / 1;
  const sys_days last = year{4000} / December / 31;
  // Starts one day before the loop, outside the accepted years, and is carried forward in place.
  // It is not reset from d, so a wrong step shows up on that very day.
  CalendarDate stepped = {12, 31, 1700};
  int16_t stepped_weekday = 5;  // 31 December 1700 was a Friday
  for (sys_days d = first; d <= last; d += days{1}) {
    const CalendarDate date = to_date(year_month_day{d});
    const long expected = (d - kDayZero).count();
    const int expected_weekday = int(weekday{d}.c_encoding());
    // Equality of floats is exact here: the largest number, 876946, is far below 2^24.
    ASSERT_EQ(day_number(date), float(expected)) << text(date);
    ASSERT_EQ(weekday_index(day_number(date)), expected_weekday) << text(date);
    ASSERT_TRUE(date_acceptable(date)) << text(date);
    next_calendar_day(stepped, stepped_weekday);
    ASSERT_EQ(stepped, date);
    ASSERT_EQ(stepped_weekday, expected_weekday) << text(date);
  }
}

TEST(Calendar, KnownDayNumbersAndWeekdays) {
  struct Case {
    CalendarDate date;
    float number;
    int weekday;
  };
  // From 1 January to 1 March 2000 the number grows by 31 + 29 = 60, leap day included.
  const Case cases[] = {
      {{1, 1, 1701}, 36889, 6},    {{1, 1, 2000}, 146096, 6}, {{3, 1, 2000}, 146156, 3},
      {{12, 31, 4000}, 876946, 0}, {{7, 4, 1776}, 64467, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_number(c.date), c.number) << text(c.date);
    EXPECT_EQ(weekday_index(day_number(c.date)), c.weekday) << text(c.date);
  }
}

// Every month and day pair, in range or just outside it, of a leap year, a
// common year, a century common year and the first and last years.
TEST(EvaluateDate, AcceptsExactlyTheRealDatesOfEachYear) {
  for (int y : {2000, 1995, 1900, 1701, 4000}) {
    for (int m = 0; m <= 13; ++m) {
      for (int d = 0; d <= 32; ++d) {
        const CalendarDate date{int16_t(m), int16_t(d), float(y)};
        // The range tests catch months 0 and 13 and day 0; ok() then settles the length of the
        // month, for instance that 1900 has no 29 February.
        const bool real = m >= 1 && m <= 12 && d >= 1 && to_ymd(date).ok();
        const DateCheck check = evaluate_date(date);
        ASSERT_EQ(check.accepted, real) << text(date);
        ASSERT_EQ(date_acceptable(date), real) << text(date);
        // Number and weekday are compared for accepted dates; what they hold for a rejected one is
        // not tested.
        if (real) {
          const sys_days sd = to_ymd(date);
          EXPECT_EQ(check.day_number, float((sd - kDayZero).count())) << text(date);
          EXPECT_EQ(check.weekday, int(weekday{sd}.c_encoding())) << text(date);
        }
      }
    }
  }
}

TEST(EvaluateDate, YearLimitsAndGarbage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    CalendarDate date;
    bool accepted;
  };
  // The years 1701 and 4000 themselves belong to the range. A year with a fraction is turned down
  // even though 1995 would be accepted, and so are NaN and the infinities.
  const Case cases[] = {
      {{12, 31, 1700}, false},    {{1, 1, 1701}, true},     {{12, 31, 4000}, true},
      {{1, 1, 4001}, false},      {{2, 29, 4000}, true},    {{2, 29, 1900}, false},
      {{2, 29, 2000}, true},      {{4, 31, 2001}, false},   {{0, 10, 2000}, false},
      {{13, 10, 2000}, false},    {{-1, 10, 2000}, false},  {{32767, 10, 2000}, false},
      {{-32768, 1, 2000}, false}, {{6, 0, 2000}, false},    {{6, -5, 2000}, false},
      {{6, 32767, 2000}, false},  {{6, 9, 0}, false},       {{6, 9, -1995}, false},
      {{6, 9, 1e9f}, false},      {{6, 9, nan}, false},     {{6, 9, inf}, false},
      {{6, 9, -inf}, false},      {{6, 9, 1995.5f}, false}, {{0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(evaluate_date(c.date).accepted, c.accepted) << text(c.date);
    EXPECT_EQ(date_acceptable(c.date), c.accepted) << text(c.date);
  }
}

TEST(Calendar, DaysLivedIsTheDistanceEitherWay) {
  EXPECT_EQ(days_lived(146096, 146096), 0);
  EXPECT_EQ(days_lived(36889, 876946), 840057);
  EXPECT_EQ(days_lived(876946, 36889), 840057);
  // NaN has no distance to a day; the expected result is 0.
  EXPECT_EQ(days_lived(0, std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Calendar, NextCalendarDay) {
  struct Case {
    CalendarDate from;
    int16_t weekday;
    CalendarDate to;
    int16_t next_weekday;
  };
  // Day 0 steps to day 1 of the same month, so a walk can start just before a month. The weekday
  // moves on with the date and wraps from 6 to 0.
  const Case cases[] = {
      {{2, 28, 2000}, 1, {2, 29, 2000}, 2},   {{2, 29, 2000}, 2, {3, 1, 2000}, 3},
      {{2, 28, 1900}, 3, {3, 1, 1900}, 4},    {{2, 28, 4000}, 1, {2, 29, 4000}, 2},
      {{12, 31, 1995}, 0, {1, 1, 1996}, 1},   {{4, 30, 1995}, 0, {5, 1, 1995}, 1},
      {{12, 30, 1995}, 6, {12, 31, 1995}, 0}, {{6, 0, 1995}, 3, {6, 1, 1995}, 4},
      {{1, 0, 1995}, 6, {1, 1, 1995}, 0},     {{6, 9, 1995}, 5, {6, 10, 1995}, 6},
  };
  for (const Case& c : cases) {
    // next_calendar_day() changes both arguments, so it works on copies and the table entry stays
    // intact for the messages.
    CalendarDate d = c.from;
    int16_t w = c.weekday;
    next_calendar_day(d, w);
    EXPECT_EQ(d, c.to) << text(c.from);
    EXPECT_EQ(w, c.next_weekday) << text(c.from);
  }
}

TEST(Calendar, EndDateTable) {
  struct Case {
    CalendarDate start;
    int32_t count;
    CalendarDate end;
  };
  // The count includes the start day: 1 gives the start itself, and 30 from 9 June gives 8 July.
  // The end may lie past the year 4000, and a count of 840058 needs more than 16 bits.
  const Case cases[] = {
      {{6, 9, 1995}, 30, {7, 8, 1995}},       {{6, 9, 1995}, 1, {6, 9, 1995}},
      {{6, 9, 1995}, 23, {7, 1, 1995}},       {{2, 1, 2000}, 29, {2, 29, 2000}},
      {{2, 1, 1900}, 29, {3, 1, 1900}},       {{12, 31, 1995}, 2, {1, 1, 1996}},
      {{1, 31, 2000}, 32767, {10, 16, 2089}}, {{12, 31, 4000}, 32767, {9, 16, 4090}},
      {{1, 1, 1701}, 840058, {12, 31, 4000}},
  };
  for (const Case& c : cases) EXPECT_EQ(end_date(c.start, c.count), c.end) << text(c.start);
}

// Starts on every day of a leap and a common year, with counts around
// month, year and leap-cycle lengths up to the longest chart.
TEST(Calendar, EndDateAgreesWithTheStandardCalendar) {
  const int counts[] = {1, 2, 28, 29, 30, 31, 32, 59, 60, 365, 366, 1461, 32766, 32767};
  for (sys_days d = year{1999} / January / 1; d <= sys_days{year{2000} / December / 31};
       d += days{1}) {
    const CalendarDate start = to_date(year_month_day{d});
    for (int count : counts) {
      // The start day is counted, hence count - 1.
      const CalendarDate expected = to_date(year_month_day{d + days{count - 1}});
      ASSERT_EQ(end_date(start, count), expected) << text(start) << " + " << count;
    }
  }
}

TEST(Calendar, YearsLivedWithTwoDecimals) {
  struct Case {
    int32_t days;
    const char* shown;
  };
  // Hundredths are cut, not rounded: 364 days are about .9966 years and show .99, and 36524 are
  // about 99.997 and show 99.99. A full 365 days already show 1. The text has a space on both
  // sides and no zero before the point.
  const Case cases[] = {
      {0, " 0 "},         {100, " .27 "},     {364, " .99 "},   {365, " 1 "},
      {366, " 1 "},       {1450, " 3.97 "},   {1451, " 3.97 "}, {1461, " 4 "},
      {12345, " 33.79 "}, {36524, " 99.99 "}, {36525, " 100 "}, {840057, " 2299.95 "},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(years_lived(c.days)), c.shown) << c.days;
}

}  // namespace
}  // namespace kv
