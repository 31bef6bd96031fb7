#pragma once
// The days of a chart or critical-days report one by one, as the day loop
// makes them, with the chart's special lines of each day: nothing held for
// the whole range.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/day_loop.h"

namespace kv {

struct SpecialDay {
  std::string_view kind;  // "new-year", "friday-13th", "birthday"
  std::string text;       // the printed line's text, e.g. "** HAPPY 25 BIRTHDAY **"
};

using RangeDayVisit = std::function<void(const ChartDay&, std::span<const SpecialDay>)>;

// Every day of the request, or only those with a critical mark.
void for_each_range_day(const ChartRequest& request, bool critical_only,
                        const RangeDayVisit& visit);

}  // namespace kv
