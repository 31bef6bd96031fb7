#pragma once
// The feeds the tests draw: KV45's own feed of a chart of one person.

#include <string>

#include "chartdraw/chart_feed.h"
#include "reports/chart_picture.h"
#include "reports/report_person.h"

namespace kv::test {

inline ChartRequest ada_chart(const CalendarDate& from, int days) {
  return chart_request({"ADA LOVELACE", {12, 10, 1815}}, from, days);
}

inline std::string ada_feed(const CalendarDate& from, int days, PictureFormat format,
                            PictureSize size = {}) {
  return chart_picture_feed(ada_chart(from, days), format, size);
}

}  // namespace kv::test
