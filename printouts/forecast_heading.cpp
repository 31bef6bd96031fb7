#include "printouts/forecast_heading.h"

#include <string>
#include <utility>

#include "core/calendar.h"
#include "core/report_text.h"
#include "core/upper_case.h"

namespace kv {

namespace {

// A date line centred as though its month were followed by `measure_tail`
// more characters.
ReportLine date_line(int row, const std::string& label, const CalendarDate& date,
                     std::size_t measure_tail) {
  const std::string words = date_in_words(date);
  const std::size_t month = month_name(date.month).size();
  return {.row = row,
          .blank_lines_before = 1,
          .items = {{label + words}},
          .centre = 40,
          .measure = label.size() + 2 + month + measure_tail};
}

}  // namespace

ReportPage forecast_heading(const ChartRequest& r) {
  // Two items: a name that does not fit the rest of the row moves there whole.
  const std::string title = "DAILY FORECAST FOR ";
  std::string name = upper_case(r.name);
  const std::size_t length = title.size() + name.size();
  return {
      {.row = 2,
       .blank_lines_before = 3,
       .items = {{title}, {std::move(name)}},
       .centre = 40,
       .measure = length},
      date_line(3, "BIRTHDATE:", r.birth_date, 6),  // the month is followed by ",     "
      date_line(4, "DATE:", r.start_date, 6),       // and by six spaces
      {5, 1, 10, {{std::string(60, '-')}}},
  };
}

void print_forecast_heading(PrintChannel& printer, const ReportPage& heading) {
  print_page(printer, heading);
  printer.line_end();
}

}  // namespace kv
