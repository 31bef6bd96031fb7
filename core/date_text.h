#pragma once
// A date written as text on a command line: the system's own MM/DD/YYYY (or
// MM-DD-YYYY, as the date hints show it) and ISO 8601 YYYY-MM-DD. Only digits
// the date field would let through, and then the date field's caller's rules:
// 1 January 1701 to 31 December 4000, days the month has.

#include <string>
#include <string_view>

#include "core/calendar.h"

namespace kv {

enum class DateTextFault {
  none,
  form,      // not MM/DD/YYYY, MM-DD-YYYY or YYYY-MM-DD
  rejected,  // a date the program cannot accept
};

struct DateText {
  CalendarDate date;
  DateTextFault fault = DateTextFault::none;
};

DateText read_date_text(std::string_view text);

// YYYY-MM-DD and YYYYMMDD of an accepted date.
std::string iso_date(const CalendarDate& date);
std::string basic_iso_date(const CalendarDate& date);

}  // namespace kv
