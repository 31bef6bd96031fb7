// The chart and its cover sheet through the PDF printer: each page of the
// PDF holds the text of the printed page, in the pitch and weight of the
// print style.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/calendar.h"
#include "main/explain_biorhythm.h"
#include "printouts/cover_sheet.h"
#include "printouts/printed_chart.h"
#include "support/pdf_text.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

// The derived fields must agree with the dates: weekdays and days lived are computed from day
// numbers, so start_day_number is set before the lines that use it. 150 days are more than one
// page of 66 lines can hold.
ChartRequest long_request(LineSpacing spacing) {
  ChartRequest r;
  r.start_date = {1, 1, 1995};
  r.start_day_number = day_number(r.start_date);
  r.start_weekday = weekday_index(r.start_day_number);
  r.name = "Ada Lovelace";
  r.birth_date = {12, 10, 1960};
  r.birth_weekday = weekday_index(day_number(r.birth_date));
  r.days = days_lived(day_number(r.birth_date), r.start_day_number);
  r.day_count = 150;
  r.cover_sheet = CoverSheet::yes;
  r.spacing = spacing;
  return r;
}

// The printout as a PDF: its pages hold the printed pages' text, and the
// pages from `styled_from` on are in the print style's size and weight.
void expect_faithful_pdf(const std::string& bytes, int styled_from, double font_size, bool bold) {
  // An empty string means that no PDF was made. ASSERT_NE then leaves this helper, not the test
  // that called it.
  const std::string pdf = test::print_as_pdf(bytes);
  ASSERT_NE(pdf, "");
  const std::vector<test::PageText> pages = test::pdf_page_text(pdf);
  // Each page is expected to end in a form feed, the last one too, so their number is the number
  // of pages.
  EXPECT_EQ(pages.size(), std::size_t(std::count(bytes.begin(), bytes.end(), '\f')));
  EXPECT_EQ(pages, test::printout_page_text(bytes));
  for (const test::PdfTextRun& run : test::pdf_text_runs(pdf)) {
    if (run.page < styled_from) continue;
    EXPECT_NEAR(run.font_size, font_size, 0.6) << run.text;
    EXPECT_EQ(run.bold, bold) << run.text;
  }
}

struct Case {
  char style;  // TYPESTYL.DAT
  double font_size;
  bool bold;
};

class PrintoutPdf : public ::testing::Test {
 protected:
  void set_style(char style) {
    dir.write("TYPESTYL.DAT", std::string(1, style) + std::string(127, ' '));
  }

  test::TempDir dir;
  test::ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(PrintoutPdf, ChartAndCoverSheet) {
  const Case cases[] = {
      {'4', 12, false}, {'5', 12, true}, {'6', 12, false}, {'7', 12, true}, {'9', 12, false},
  };
  // Paired with the cases by index, so the two arrays need the same length.
  const LineSpacing spacings[] = {LineSpacing::single, LineSpacing::double_spaced,
                                  LineSpacing::double_with_lines, LineSpacing::single,
                                  LineSpacing::single};
  dir.write("NUMLINES.DAT", "66" + std::string(126, ' '));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string("style ") + c.style + ", spacing " + std::to_string(int(spacings[i])));
    set_style(c.style);
    host.printed.clear();
    const ChartRequest request = long_request(spacings[i]);
    PrintJob job{.printer = printer, .request = request, .today = host.today()};
    // The cover sheet is printed first and takes page 1, which the style check leaves out by
    // starting at page 2. flush() must come before host.printed is read. The bytes are under port
    // 1 because no PRNTPORT.DAT is written.
    print_cover_sheet(job);
    print_chart(job);
    printer.flush();
    expect_faithful_pdf(host.printed[1], 2, c.font_size, c.bold);
  }
}

TEST_F(PrintoutPdf, Explanation) {
  for (const Case& c : {Case{'4', 12, false}, Case{'5', 12, true}, Case{'7', 12, true}}) {
    SCOPED_TRACE(std::string("style ") + c.style);
    set_style(c.style);
    host.printed.clear();
    // p prints and the blank answers what comes after it. There is no cover sheet, so the style is
    // checked from page 1.
    host.type("p ");
    explain_biorhythm(program);
    expect_faithful_pdf(host.printed[1], 1, c.font_size, c.bold);
  }
}

}  // namespace
}  // namespace kv
