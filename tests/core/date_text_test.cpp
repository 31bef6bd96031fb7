/*
 * Checks that a typed date is read in month-first or year-first form and that dates are written
 * back year first. Reading has two kinds of failure, text of the wrong shape and a well-shaped
 * date that is refused, and the table keeps them apart.
 */
#include "core/date_text.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(DateText, BothFormsWithTheDateFieldsLimits) {
  struct Case {
    const char* text;
    DateTextFault fault;
    CalendarDate date;
  };
  // Years 1701 and 4000 are the outermost accepted ones. 1900 is refused for February 29 because
  // it is not a leap year, while 2000 is. Slashes belong to the month-first form only, and the two
  // separators must match.
  const Case cases[] = {
      {"07/04/1776", DateTextFault::none, {7, 4, 1776}},
      {"07-04-1776", DateTextFault::none, {7, 4, 1776}},
      {"1776-07-04", DateTextFault::none, {7, 4, 1776}},
      {"02/29/2000", DateTextFault::none, {2, 29, 2000}},
      {"4000-12-31", DateTextFault::none, {12, 31, 4000}},
      {"1701-01-01", DateTextFault::none, {1, 1, 1701}},
      {"1700-12-31", DateTextFault::rejected, {}},
      {"4001-01-01", DateTextFault::rejected, {}},
      {"02/29/1900", DateTextFault::rejected, {}},
      {"04/31/1995", DateTextFault::rejected, {}},
      {"00/10/1995", DateTextFault::rejected, {}},
      {"13/10/1995", DateTextFault::rejected, {}},
      {"1995-06-00", DateTextFault::rejected, {}},
      {"1995-06-32", DateTextFault::rejected, {}},
      {"7/4/1776", DateTextFault::form, {}},
      {"1776-7-4", DateTextFault::form, {}},
      {"07/04-1776", DateTextFault::form, {}},
      {"1776/07/04", DateTextFault::form, {}},
      {"17760704", DateTextFault::form, {}},
      {"07/04/17a6", DateTextFault::form, {}},
      {"+1776-07-4", DateTextFault::form, {}},
      {"", DateTextFault::form, {}},
  };
  for (const Case& c : cases) {
    const DateText d = read_date_text(c.text);
    EXPECT_EQ(d.fault, c.fault) << c.text;
    // The date is compared only after a successful read; the empty dates in the failing rows are
    // placeholders.
    if (c.fault == DateTextFault::none) {
      EXPECT_EQ(d.date, c.date) << c.text;
    }
  }
  EXPECT_EQ(iso_date({7, 4, 1776}), "1776-07-04");
  EXPECT_EQ(basic_iso_date({12, 31, 4000}), "40001231");
}

}  // namespace
}  // namespace kv
