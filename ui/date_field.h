#pragma once
// The guarded digit-by-digit date field on row 14.

#include "core/calendar.h"

namespace kv {

class Console;

enum class DateFieldVariant { birth, target };
enum class DateFieldOutcome { entered, aborted };

struct DateFieldResult {
  DateFieldOutcome outcome = DateFieldOutcome::aborted;
  CalendarDate date;
};

DateFieldResult read_date_field(Console& console, DateFieldVariant variant);

}  // namespace kv
