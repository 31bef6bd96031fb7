/*
 * Returns the verdict of evaluate_date unchanged; a rejection also draws its two lines, beeps and
 * holds the caller for 0.3 seconds, with the pause flushing the screen.
 */
#include "ui/date_check.h"

#include "ui/console.h"

namespace kv {

namespace {

constexpr ScreenText kRejection[] = {
    {17, 23, " PROGRAM CANNOT ACCEPT GIVEN DATE."},
    {19, 23, "        PLEASE RE-ENTER...        "},
};
constexpr int64_t kRejectionPauseUs = 300'000;

}  // namespace

DateCheck check_date(Console& console, const CalendarDate& date) {
  const DateCheck check = evaluate_date(date);
  if (check.accepted) return check;
  for (const ScreenText& t : kRejection) console.at(palette::white_on_black, t);
  console.beep();
  console.pause_us(kRejectionPauseUs);
  return check;
}

}  // namespace kv
