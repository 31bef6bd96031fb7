// The printed comparison through the PDF printer: one page with the
// report's text.

#include <gtest/gtest.h>

#include <string>

#include "compat/comparison_module.h"
#include "core/handoff_files.h"
#include "support/pdf_text.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

// The PDF is made from the captured printer bytes, so both sides of the text comparison come from
// the same printout.
TEST(ComparisonPdf, TheReportIsOnePageOfItsText) {
  test::TempDir dir;
  dir.write(kCompatFile, "1");
  test::ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  // Each date ends at its eighth digit; P picks the printer, k answers its hint and x closes the
  // report.
  host.keys(
      "06091995"
      "Ada\r01241964"
      "Bob\r05011987"
      "Pkx");
  EXPECT_THROW(run_comparison_module(con, printer), test::ProgramSwitched);
  const std::string& bytes = host.printed[1];
  const std::string pdf = test::print_as_pdf(bytes);
  ASSERT_NE(pdf, "");
  const std::vector<test::PageText> pages = test::pdf_page_text(pdf);
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages, test::printout_page_text(bytes));
  // Index 3 is the fourth line, behind three empty ones.
  EXPECT_EQ(pages.at(0).at(3).substr(27), "COMPATIBILITY COMPARISON!");
}

}  // namespace
}  // namespace kv
