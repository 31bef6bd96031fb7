/*
 * Builds the comparison report as a list of positioned lines and prints such a list.
 * comparison_page only assembles data and touches no device, so the same page can be shown or
 * printed again; print_comparison_page sends it and then ends the sheet.
 */
#include "ui/comparison_page.h"

#include <string>

#include "core/number_text.h"
#include "core/report_text.h"
#include "core/upper_case.h"

namespace kv {

namespace {

// The parentheses matter: with braces this would be the two characters '<' and '-'.
const std::string kRule(60, '-');

ReportLine percentage_line(int row, int col, const char* cycle_text, int percentage,
                           const char* after) {
  // The callers' texts have no space beside the number, so any spacing there comes from
  // number_text.
  return {row, 1, col, {{cycle_text + number_text(long(percentage)) + after}}};
}

}  // namespace

ReportPage comparison_page(const CalendarDate& date, const std::array<ComparisonPerson, 2>& persons,
                           const CompatibilityResult& result) {
  const std::string first = upper_case(persons[0].name);
  const std::string second = upper_case(persons[1].name);
  const std::string for_date = "FOR DATE:";
  // Day and year stay out of the measure: a three-letter month gives 9 + 3 = 12 on any day.
  const std::size_t month = month_name(date.month).size();
  return {
      {2, 3, 28, {{"COMPATIBILITY COMPARISON!"}}},
      {3, 1, 10, {{kRule}}},
      {4, 0, 36, {{"COMPARING:"}}},
      // Three items, each moved whole to the next row when it does not fit;
      // centred as though without the " & ".
      {.row = 5,
       .items = {{first}, {" & "}, {second}},
       .centre = 39,
       .measure = first.size() + second.size()},
      {.row = 6,
       .items = {{for_date + date_in_words(date)}},
       .centre = 37,
       .measure = for_date.size() + month},
      {7, 0, 10, {{kRule}}},
      percentage_line(9, 17, "THE 23-DAY PHYSICAL CYCLE IS", result.physical, "% COMPATIBLE."),
      percentage_line(11, 17, "THE 28-DAY EMOTIONAL CYCLE IS", result.emotional, "% COMPATIBLE."),
      percentage_line(13, 16, "THE 33-DAY INTELLECTUAL CYCLE IS", result.intellectual,
                      "% COMPATIBLE."),
      percentage_line(15, 14, "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS", result.overall,
                      "%."),
  };
}

void print_comparison_page(PrintChannel& printer, const ReportPage& page) {
  print_page(printer, page);
  // Not reached when print_page throws.
  printer.form_feed();
  printer.line_end();
}

}  // namespace kv
