#pragma once
// The persons of a report command, and the requests the screens would have
// built for them.

#include <array>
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

// A --name/--born pair as given, or the entry of NAMES.DAT as the name
// picker takes it. An empty entry, one past the end of the file and one whose
// stored birth date the program cannot accept are faults (ArgumentFault); a
// NAMES.DAT that cannot be read throws DataFileError.
ReportPerson report_person(const PersonArgument& argument);

// The request the chart dialog collects for the person, first day and count.
ChartRequest chart_request(const ReportPerson& person, const CalendarDate& start, int day_count);
// What the comparison dialog collects: the date and the two persons on it.
struct ComparisonRequest {
  CalendarDate date;
  std::array<ComparisonPerson, 2> persons;
};
ComparisonRequest comparison_request(const ReportPerson& first, const ReportPerson& second,
                                     const CalendarDate& date);

}  // namespace kv
