#pragma once
// The date check of the dialogs: a rejected date is shown on the screen.

#include "core/calendar.h"

namespace kv {

class Console;

// Accepts or rejects the date; a rejection is shown on rows 17 and 19, with
// the beep and a short pause.
DateCheck check_date(Console& console, const CalendarDate& date);

}  // namespace kv
