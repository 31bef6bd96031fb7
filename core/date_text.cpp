/*
 * Reads a date from fixed-width text and writes accepted dates back in ISO form. Reading goes from
 * the layout to the digits to the calendar rules, and the fault tells whether the form or the date
 * itself failed.
 */
#include "core/date_text.h"

#include <cstdio>

namespace kv {

namespace {

bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Relies on digits() having passed the group. Groups have at most four digits, so the result also
// fits int16_t.
int value(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

struct Parts {
  std::string_view month, day, year;
};

// Splits the three groups of one of the written forms; false for none.
bool split(std::string_view t, Parts& parts) {
  // Checked first, because the separator tests below index up to position 7.
  if (t.size() != 10) return false;
  if ((t[2] == '/' && t[5] == '/') || (t[2] == '-' && t[5] == '-')) {
    parts = {t.substr(0, 2), t.substr(3, 2), t.substr(6, 4)};
    return true;
  }
  if (t[4] == '-' && t[7] == '-') {
    parts = {t.substr(5, 2), t.substr(8, 2), t.substr(0, 4)};
    return true;
  }
  return false;
}

}  // namespace

DateText read_date_text(std::string_view text) {
  DateText result;
  Parts parts;
  if (!split(text, parts) || !digits(parts.month) || !digits(parts.day) || !digits(parts.year)) {
    result.fault = DateTextFault::form;
    return result;
  }
  result.date = {int16_t(value(parts.month)), int16_t(value(parts.day)), float(value(parts.year))};
  // The parsed date stays in the result even when refused: 02/30/2000 has a valid form but ends as
  // rejected.
  if (!date_acceptable(result.date)) result.fault = DateTextFault::rejected;
  return result;
}

std::string iso_date(const CalendarDate& date) {
  char text[16];
  // The remainders bound each field's width, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(date.year) % 10000, date.month % 100,
                date.day % 100);
  return text;
}

std::string basic_iso_date(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", int(date.year) % 10000, date.month % 100,
                date.day % 100);
  return text;
}

}  // namespace kv
