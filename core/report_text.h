#pragma once
// Text pieces the reports share: where a centred line starts, and a date in
// words.

#include <cstddef>
#include <string>

#include "core/calendar.h"

namespace kv {

// The column of a line of `length` characters centred on column `centre`:
// centre - length / 2, rounded half to even, never left of column 1.
int centred_column(double centre, std::size_t length);

// Day, month name, comma and year as the reports write them: " 4 JULY, 1776 ".
std::string date_in_words(const CalendarDate& date);

}  // namespace kv
