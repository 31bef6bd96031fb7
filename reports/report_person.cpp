/*
 * Turns the person given on the command line, by name and birth date or by a database entry, into
 * the form the reports use, and builds the requests for a chart and a comparison from it. Names
 * are converted from UTF-8 to code page 437 on the way in, and clean_name converts them back for
 * output. Bad input leaves as ArgumentFault, which carries the argument and the reason.
 */
#include "reports/report_person.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/name_database.h"
#include "core/record_file.h"
#include "platform/cp437_text.h"

namespace kv {

namespace {

std::string entry_argument(int entry) {
  return "--entry " + std::to_string(entry);
}

NameRecord name_record(int entry, const std::string& file, bool* past_end) {
  // Data files that are only read count as empty when missing; a file
  // named on the command line must be there.
  if (file != kNamesFile && ::access(file.c_str(), F_OK) != 0)
    throw DataFileError(file, std::string("cannot be opened: ") + std::strerror(errno));
  const RecordFile names(file, kNameRecordSize);
  return parse_name_record(names.read(entry, past_end));
}

ReportPerson entry_person(int entry, const std::string& file) {
  bool past_end = false;
  const NameRecord record = name_record(entry, file, &past_end);
  const std::string which = "entry " + std::to_string(entry) + " of " + file;
  // The birth date is tested for being blank before it is converted, so a record with a name but
  // no date is reported as empty, not as holding a bad date.
  if (past_end || record.empty() || record.birth_date[0] == '\0')
    throw ArgumentFault{entry_argument(entry), which + " is empty"};
  const ReportPerson person{picked_name(record), birth_date_of(record)};
  // This date comes from the file and not from an argument, so it needs its own check before the
  // day calculations use it.
  if (!date_acceptable(person.born))
    throw ArgumentFault{entry_argument(entry), "the birth date stored in " + which + " (" +
                                                   birth_date_display(record) +
                                                   ") is not one the program can accept"};
  return person;
}

bool holds_control_character(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080 to U+009F
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
      return true;
  }
  return false;
}

}  // namespace

ReportPerson report_person(const PersonArgument& argument,
                           const std::optional<std::string>& names) {
  // An entry of 0 means that none was given; only then are the name and birth date of the argument
  // used.
  if (argument.entry != 0) return entry_person(argument.entry, names.value_or(kNamesFile));
  if (holds_control_character(argument.name))
    throw ArgumentFault{"--name " + argument.name, "a name cannot hold control characters"};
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
  // The field has 16 bits, so the caller must keep the count within 32767, the limit that --days
  // states.
  r.day_count = int16_t(day_count);
  return r;
}

ComparisonRequest comparison_request(const ReportPerson& first, const ReportPerson& second,
                                     const CalendarDate& date) {
  const float on = day_number(date);
  // Persons and birth dates are listed in the same order because readers of the request pair them
  // by index.
  return {date,
          {comparison_person(first.name, day_number(first.born), on),
           comparison_person(second.name, day_number(second.born), on)},
          {first.born, second.born}};
}

std::string clean_name(const std::string& cp437_name) {
  std::string name = utf8_from_cp437(cp437_name);
  // Works on bytes after the conversion. In UTF-8 each byte of a longer character is 0x80 or
  // above, so only whole control characters are replaced, and the length stays the same.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return name;
}

}  // namespace kv
