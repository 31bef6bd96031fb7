// The cover sheet printed before a chart: the person, the preparer (from
// DEALERID.DAT, or the product banner), the summary and the legend.

#include "printouts/cover_sheet.h"

#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/cycles.h"
#include "core/number_text.h"
#include "core/printout_files.h"
#include "core/report_text.h"
#include "core/upper_case.h"
#include "printouts/printout_start.h"
#include "ui/report_page.h"

namespace kv {

namespace {

// One row of the legend table. The text is only a view, so an entry has to refer to characters
// that outlast the table, as string literals do; add_legend copies them into the page.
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

// Runs at compile time over the whole table, including the critical marks' texts, which are
// defined in another header and could grow unnoticed here. A 56-character line at column 22, where
// the symbol tables stand, ends at column 77.
constexpr bool legend_fits() {
  for (const LegendLine& line : kLegend)
    if (line.text.size() > 56) return false;
  return true;
}
static_assert(legend_fits(), "a legend line is longer than 56 characters");

// A line at its column, after `blank_lines_before` empty lines.
ReportLine line_at(int col, std::string text, int blank_lines_before = 0) {
  // Row 0 and a column set these lines apart from the centred ones, which get their position from
  // their length.
  return {0, blank_lines_before, col, {{std::move(text)}}};
}

ReportLine centred(std::string text) {
  return centred_line(0, 0, std::move(text));
}

// The product banner stands in only when read_preparer_lines gives no value. A value holding no
// lines adds nothing, and the page then goes straight on to the summary.
void add_preparer(ReportPage& page) {
  const auto lines = read_preparer_lines();
  if (!lines) {
    page.push_back(line_at(25, "KESTRAVIA (R) SOFTWARE"));
    return;
  }
  for (const std::string& line : *lines) page.push_back(centred(line));
}

void add_summary(ReportPage& page, const ChartRequest& r) {
  // The texts have no space where they meet a date or a number here and below, so the gaps are
  // left to date_in_words and number_text. Adding spaces to the literals would change the printed
  // line.
  page.push_back(
      line_at(17, "YOUR BIRTHDATE WAS" + date_in_words(r.birth_date) + "AND IT WAS A", 1));
  page.push_back(line_at(14, std::string(weekday_name(r.birth_weekday)) + " WHICH OCCURRED" +
                                 number_text(long(r.days)) + "DAYS, OR" +
                                 number_text(years_lived(r.days)) + "YEARS AGO."));
  page.push_back(
      line_at(25, "YOUR CHART WILL BE FOR" + number_text(long(r.day_count)) + "DAYS.", 2));
  page.push_back(line_at(25, "IT STARTS AT" + date_in_words(r.start_date)));
  page.push_back(
      line_at(25, "AND WILL END AT" + date_in_words(end_date(r.start_date, r.day_count))));
  // The empty line that parts the summary from the legend.
  page.push_back({});
}

void add_legend(ReportPage& page) {
  // Column 0 is the table's sign for an empty line, so a text given with it would be dropped.
  for (const LegendLine& line : kLegend)
    page.push_back(line.col == 0 ? ReportLine{} : line_at(line.col, std::string(line.text)));
}

}  // namespace

// Only builds the lines and touches no printer. The three add_ calls append in print order, so
// their sequence is the layout of the sheet.
ReportPage cover_sheet_page(const ChartRequest& r) {
  ReportPage page{
      centred(upper_case(r.name)),
      line_at(15, "THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:", 1),
      {},
  };
  add_preparer(page);
  add_summary(page, r);
  add_legend(page);
  return page;
}

void print_cover_sheet(PrintJob& job) {
  // The page is built before the printer is set up, so a DataFileError from the preparer file
  // leaves the job with nothing of the sheet printed.
  const ReportPage page = cover_sheet_page(job.request);
  // Also does the printer set-up, so it has to come before the lines. The chart's page headers
  // store the choice again for their own pages.
  job.single_sheet = start_printout_page(job.printer);
  print_page(job.printer, page);
  // Ends the sheet, so that the chart's first header starts on fresh paper.
  job.printer.form_feed();
}

}  // namespace kv
