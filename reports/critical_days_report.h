#pragma once
// The critical days of a person over a range of days: as the chart lines of
// those days' dates and marks, and as an iCalendar file with one all-day
// event a mark.

#include <string>

#include "core/chart_request.h"
#include "reports/report_stream.h"

namespace kv {

// One line a critical day: the chart line's date and its marks, as printed.
void critical_days_text(const ChartRequest& request, ReportStream& out);

// The events' UIDs depend only on the person (name and birth date), the day
// and the mark, so a calendar that imports the file twice keeps one event.
// A range without a mark gives a calendar of the days looked at, free.
// `stamp` is the DTSTAMP, UTC (YYYYMMDDTHHMMSSZ).
void critical_days_icalendar(const ChartRequest& request, const std::string& stamp,
                             ReportStream& out);

}  // namespace kv
