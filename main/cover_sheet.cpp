// The cover sheet printed before a chart: the person, the preparer (from
// DEALERID.DAT, or the product banner), the summary and the legend.

#include "main/cover_sheet.h"

#include <array>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/cycles.h"
#include "core/record_file.h"
#include "core/upper_case.h"
#include "main/printout_start.h"

namespace kv {

namespace {

constexpr std::size_t kDealerRecordSize = 321;
constexpr char kPreparerFlag = '@';
constexpr std::size_t kPreparerLineWidth = 80;
constexpr int kPreparerLines = 4;

// The text is only a view, so it must point to storage that lasts as long as the table, as
// literals do.
struct LegendLine {
  int col;  // 0: an empty line
  std::string_view text;
};

// Three prose paragraphs around the symbol tables; a paragraph's first line
// is indented three columns more than the rest.
constexpr LegendLine kLegend[] = {
    {17, "THE MEDIAN LINE (0) MARKS THE CRITICAL POINT OF EACH"},
    {14, "CYCLE, THE TIME WHEN MOST ACCIDENTS OCCUR. THE HIGH"},
    {14, "PERIODS (+) ARE WHEN ONE HAS THE MOST ENERGY, WHILE THE"},
    {14, "LOW PERIODS (-) ARE REGARDED AS RECUPERATIVE."},
    {0, ""},
    {32, "GRAPHIC SYMBOLS:"},
    {0, ""},
    {22, "| = MEDIAN LINE             (0 LINE)"},
    {22, "P = PHYSICAL CYCLE          (23 DAY)"},
    {22, "E = EMOTIONAL CYCLE         (28 DAY)"},
    {22, "I = INTELLECTUAL CYCLE      (33 DAY)"},
    {0, ""},
    {17, "IN ADDITION TO THE ABOVE SYMBOLS, THE FOLLOWING"},
    {17, "ARE USED TO MARK THE CRITICAL DATES:"},
    {0, ""},
    {22, kCriticalMarks[0].legend},
    {22, kCriticalMarks[1].legend},
    {22, kCriticalMarks[2].legend},
    {22, kCriticalMarks[3].legend},
    {22, kCriticalMarks[4].legend},
    {0, ""},
    {15, "THE P- AND I- MARKS SHOW THAT THE MEDIAN POINT FALLS"},
    {12, "TWELVE HOURS LATER THAN THE HOUR OF BIRTH, SINCE A TRUE"},
    {12, "MEDIAN LINE FALLS AT THE VERY HOUR OF BIRTH. A PERSON"},
    {12, "BORN LATE IN THE DAY (FOR EXAMPLE AT 10:00 PM) SHOULD"},
    {12, "READ THE P- AND I- MARKS OF THE 23-DAY AND 33-DAY"},
    {12, "CYCLES AS FALLING 12 HOURS LATER, THAT IS AT 10:00 AM"},
    {12, "OF THE NEXT DAY."},
    {0, ""},
    {0, ""},
    {15, "THE PREPARER OF THIS CHART IS NOT RESPONSIBLE FOR THE"},
    {12, "WAY IN WHICH IT IS INTERPRETED. STUDY IT AND USE IT"},
    {12, "WISELY, BEARING IN MIND THAT BEING AWARE OF WHERE YOUR"},
    {12, "CYCLES STAND MAY HELP YOU TO PREVENT ACCIDENTS, TO"},
    {12, "AVOID ARGUMENTS AND TO UNDERSTAND YOUR OWN CHANGING"},
    {12, "MOODS."},
};

constexpr bool legend_fits() {
  // Only the length is tested, not the column: 56 characters starting at column 22 end in column
  // 77.
  for (const LegendLine& line : kLegend)
    if (line.text.size() > 56) return false;
  return true;
}
// This also covers the legends taken from kCriticalMarks, so lengthening one of those past the
// limit stops the build here.
static_assert(legend_fits(), "a legend line is longer than 56 characters");

std::string_view month_name(int month) {
  const MonthInfo* info = month_info(month);
  return info ? info->full_name : "";
}

std::string_view weekday_name(int weekday) {
  const WeekdayInfo* info = weekday_info(weekday);
  return info ? info->full_name : "";
}

// Day, month name, comma, year: " 4 JULY, 1776 ".
std::string date_text(const CalendarDate& date) {
  std::string s = number_text(long(date.day));
  s += month_name(date.month);
  s += ',';
  s += number_text(date.year);
  return s;
}

// Tab to 40 - L/2, rounded; never left of column 1, so a full-width text
// does not start with an empty line.
void print_centred(Printer& printer, std::string_view text) {
  const long col = round_half_even(40 - double(text.size()) / 2);
  printer.tab(int(col < 1 ? 1 : col));
  printer.text(text);
  printer.line_end();
}

// A preparer line's text: what comes before its first two spaces; a line
// without two spaces is printed whole, without its trailing padding.
std::string preparer_text(std::string_view field) {
  const std::size_t end = field.find("  ");
  if (end != std::string_view::npos) return upper_case(field.substr(0, end));
  const std::size_t last = field.find_last_not_of(std::string_view(" \0", 2));
  return upper_case(field.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

// Record 1 of DEALERID.DAT; a missing file is created empty and reads as zero
// bytes. A file that cannot be opened or read throws DataFileError.
std::string read_preparer_record() {
  return RecordFile(kDealerFile, kDealerRecordSize).read(1);
}

void print_preparer(Printer& printer) {
  const std::string record = read_preparer_record();
  if (record[0] != kPreparerFlag) {
    printer.tab(25);
    printer.text("KESTRAVIA (R) SOFTWARE");
    printer.line_end();
    return;
  }
  for (int n = 0; n < kPreparerLines; ++n) {
    const std::string_view field = std::string_view(record).substr(
        1 + std::size_t(n) * kPreparerLineWidth, kPreparerLineWidth);
    const bool last = n == kPreparerLines - 1;
    if (last && field == std::string(kPreparerLineWidth, ' ')) continue;
    print_centred(printer, preparer_text(field));
  }
}

void print_line_at(Printer& printer, int col, std::string_view text) {
  printer.tab(col);
  printer.text(text);
  printer.line_end();
}

void print_summary(Printer& printer, const ChartRequest& r) {
  print_line_at(printer, 17, "YOUR BIRTHDATE WAS" + date_text(r.birth_date) + "AND IT WAS A");
  print_line_at(printer, 14,
                std::string(weekday_name(r.birth_weekday)) + " WHICH OCCURRED" +
                    number_text(long(r.days)) + "DAYS, OR" + number_text(years_lived(r.days)) +
                    "YEARS AGO.");
  printer.line_end();
  printer.line_end();
  print_line_at(printer, 25, "YOUR CHART WILL BE FOR" + number_text(long(r.day_count)) + "DAYS.");
  print_line_at(printer, 25, "IT STARTS AT" + date_text(r.start_date));
  print_line_at(printer, 25, "AND WILL END AT" + date_text(end_date(r.start_date, r.day_count)));
  printer.line_end();
}

}  // namespace

void print_cover_sheet(MainProgram& program) {
  Printer& printer = program.printer;
  const ChartRequest& r = program.request;
  start_printout_page(program);
  print_centred(printer, upper_case(r.name));
  printer.line_end();
  print_line_at(printer, 15, "THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:");
  printer.line_end();
  print_preparer(printer);
  printer.line_end();
  print_summary(printer, r);
  for (const LegendLine& line : kLegend) {
    if (line.col > 0) printer.tab(line.col);
    printer.text(line.text);
    printer.line_end();
  }
  printer.form_feed();
}

}  // namespace kv
