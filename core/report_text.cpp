/*
 * Finds the start column of centred text and builds dates from number_text and month_name.
 */
#include "core/report_text.h"

#include "core/number_text.h"

namespace kv {

int centred_column(double centre, std::size_t length) {
  // Centre 40 with length 5 gives 37.5, rounded to 38; length 7 gives 36.5, rounded to 36.
  const long col = round_half_even(centre - double(length) / 2.0);
  return col < 1 ? 1 : int(col);
}

std::string date_in_words(const CalendarDate& date) {
  std::string s = number_text(long(date.day));
  s += month_name(date.month);
  s += ',';
  s += number_text(date.year);
  return s;
}

}  // namespace kv
