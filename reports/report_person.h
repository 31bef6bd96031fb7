#pragma once
// The persons of a report command, and the requests the screens would have
// built for them.

#include <array>
#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/chart_request.h"
#include "core/comparison.h"
#include "reports/report_arguments.h"

namespace kv {

struct ReportPerson {
  std::string name;  // code page 437, as the screens keep names
  CalendarDate born;
};

// A --name/--born pair as given, or the entry of the name database
// (`names`, else NAMES.DAT) as the name picker takes it. A name with
// control characters, an empty entry, one past the end of the file and one
// whose stored birth date the program cannot accept are faults
// (ArgumentFault); a name database that cannot be read throws DataFileError.
ReportPerson report_person(const PersonArgument& argument, const std::optional<std::string>& names);

// The request the chart dialog collects for the person, first day and count.
ChartRequest chart_request(const ReportPerson& person, const CalendarDate& start, int day_count);
// What the comparison dialog collects: the date and the two persons on it.
struct ComparisonRequest {
  CalendarDate date;
  std::array<ComparisonPerson, 2> persons;
  std::array<CalendarDate, 2> born;
};
ComparisonRequest comparison_request(const ReportPerson& first, const ReportPerson& second,
                                     const CalendarDate& date);

// The name as UTF-8 text with its control characters as spaces, as the
// printer prints them.
std::string clean_name(const std::string& cp437_name);

}  // namespace kv
