#pragma once
// What a chart or forecast request asks for, and the three cycle positions of
// a day.

#include <cstdint>
#include <string>

#include "core/calendar.h"

namespace kv {

enum class CoverSheet { no, yes };
enum class LineSpacing { single, double_spaced, double_with_lines };

struct ChartRequest {
  CalendarDate start_date;
  float start_day_number = 0;
  int16_t start_weekday = 0;
  std::string name;
  CalendarDate birth_date;
  int16_t birth_weekday = 0;
  int32_t days = 0;
  int16_t day_count = 1;
  CoverSheet cover_sheet = CoverSheet::no;
  LineSpacing spacing = LineSpacing::single;
};

// The physical, emotional and intellectual positions of a day on the chart.
struct DayPositions {
  int16_t p = 50;
  int16_t e = 50;
  int16_t i = 50;
};

}  // namespace kv
