// The chart and its cover sheet through the PDF printer: each page of the
// PDF holds the text of the printed page, in the pitch and weight of the
// print style.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/calendar.h"
#include "core/console.h"
#include "core/printer.h"
#include "main/chart.h"
#include "main/cover_sheet.h"
#include "platform/pdf_printer.h"
#include "support/pdf_text.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

ChartRequest long_request(char spacing) {
  ChartRequest r;
  r.start_date = {1, 1, 1995};
  r.start_day_number = day_number(r.start_date);
  r.start_weekday = weekday_index(r.start_day_number);
  r.name = "Ada Lovelace";
  r.birth_date = {12, 10, 1960};
  r.birth_weekday = weekday_index(day_number(r.birth_date));
  r.days = days_lived(day_number(r.birth_date), r.start_day_number);
  r.day_count = 150;
  r.output = ChartOutput::printer;
  r.cover_sheet = 'Y';
  r.spacing = spacing;
  return r;
}

TEST(PrintoutPdf, ChartAndCoverSheetKeepTheirTextPageByPage) {
  struct Case {
    char style;
    char spacing;
    double font_size;
    bool bold;
  };
  const Case cases[] = {
      {'4', 'S', 12, false}, {'5', 'D', 12, true},  {'6', 'L', 7, false},
      {'7', 'S', 7, true},   {'9', 'S', 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("style ") + c.style + ", spacing " + c.spacing);
    test::TempDir dir;
    dir.write("TYPESTYL.DAT", std::string(1, c.style) + std::string(127, ' '));
    dir.write("NUMLINES.DAT", "66" + std::string(126, ' '));
    test::ScriptedHost host;
    Console con{host};
    Printer printer{host};
    MainProgram program{con, printer};
    program.request = long_request(c.spacing);
    print_cover_sheet(program);
    print_chart(program);
    printer.flush();
    const std::string& bytes = host.printed[1];

    ASSERT_TRUE(print_pdf_to_directory(bytes, "out", Paper::letter, 0));
    const auto files = std::filesystem::directory_iterator("out");
    const std::string pdf = dir.path() + "/out/" + files->path().filename().string();
    const std::vector<test::PageText> pages = test::pdf_page_text(pdf);
    EXPECT_EQ(pages.size(), std::size_t(std::count(bytes.begin(), bytes.end(), '\f')));
    EXPECT_EQ(pages, test::printout_page_text(bytes));
    for (const test::PdfTextRun& run : test::pdf_text_runs(pdf)) {
      if (run.page == 1) continue;  // the cover sheet
      EXPECT_NEAR(run.font_size, c.font_size, 0.6) << run.text;
      EXPECT_EQ(run.bold, c.bold) << run.text;
    }
  }
}

}  // namespace
}  // namespace kv
