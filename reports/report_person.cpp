#include "reports/report_person.h"

#include "core/name_database.h"
#include "platform/cp437_text.h"

namespace kv {

namespace {

std::string entry_argument(int entry) {
  return "--entry " + std::to_string(entry);
}

ReportPerson entry_person(int entry) {
  bool past_end = false;
  const NameRecord record = read_name_record(entry, &past_end);
  if (past_end || record.empty() || record.birth_date[0] == '\0')
    throw ArgumentFault{entry_argument(entry),
                        "entry " + std::to_string(entry) + " of NAMES.DAT is empty"};
  const ReportPerson person{picked_name(record), birth_date_of(record)};
  if (!date_acceptable(person.born))
    throw ArgumentFault{entry_argument(entry),
                        "the birth date stored in entry " + std::to_string(entry) + " (" +
                            birth_date_display(record) + ") is not one the program can accept"};
  return person;
}

}  // namespace

ReportPerson report_person(const PersonArgument& argument) {
  if (argument.entry != 0) return entry_person(argument.entry);
  const std::optional<std::string> name = cp437_from_utf8(argument.name);
  if (!name)
    throw ArgumentFault{"--name " + argument.name,
                        "a name is UTF-8 text of the characters of code page 437"};
  return {*name, argument.born};
}

ChartRequest chart_request(const ReportPerson& person, const CalendarDate& start, int day_count) {
  ChartRequest r;
  const DateCheck s = evaluate_date(start);
  const DateCheck b = evaluate_date(person.born);
  r.start_date = start;
  r.start_day_number = s.day_number;
  r.start_weekday = s.weekday;
  r.name = person.name;
  r.birth_date = person.born;
  r.birth_weekday = b.weekday;
  r.days = days_lived(b.day_number, s.day_number);
  r.day_count = int16_t(day_count);
  return r;
}

ComparisonRequest comparison_request(const ReportPerson& first, const ReportPerson& second,
                                     const CalendarDate& date) {
  const float on = day_number(date);
  return {date,
          {comparison_person(first.name, day_number(first.born), on),
           comparison_person(second.name, day_number(second.born), on)}};
}

}  // namespace kv
