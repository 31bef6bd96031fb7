/*
 * Fills a request whose day number, weekdays and days lived are computed from two fixed dates, so
 * a caller chooses only the day count.
 */
#pragma once
// The chart request the benchmarks print: one person from 1 January 1995.

#include <cstdint>

#include "core/calendar.h"
#include "core/chart_request.h"

namespace kv::bench {

inline ChartRequest chart_request(int16_t day_count) {
  ChartRequest r;
  r.start_date = {1, 1, 1995};
  r.start_day_number = day_number(r.start_date);
  r.start_weekday = weekday_index(r.start_day_number);
  r.name = "ADA LOVELACE";
  // Month first: 10 December 1960.
  r.birth_date = {12, 10, 1960};
  r.birth_weekday = weekday_index(day_number(r.birth_date));
  r.days = days_lived(day_number(r.birth_date), r.start_day_number);
  r.day_count = day_count;
  r.spacing = LineSpacing::single;
  return r;
}

}  // namespace kv::bench
