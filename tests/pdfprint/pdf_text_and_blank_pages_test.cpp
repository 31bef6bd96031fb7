// The PDF printer's text layer keeps the printout's spaces at every pitch, so
// that a PDF can be searched and copied from; a printout that puts nothing on
// paper makes no PDF, wherever it was to go.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_printer_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

TEST(PdfTextLayer, CopiedTextKeepsThePrintoutsSpacesAtEveryPitch) {
  struct Style {
    const char* name;
    std::string on;
  };
  const Style styles[] = {
      {"10 cpi", ""},
      {"condensed", "\x0f"},
      {"condensed by master select", "\x1b!\x04"},
      {"condensed bold", "\x1b!\x14"},
      {"emphasised",
       "\x1b"
       "E"},
  };
  const std::vector<std::string> lines = {
      "A B C D E F",
      "| P I E",
      "DAILY  FORECAST FOR ADA   31 DECEMBER, 1995",
  };
  for (const Style& s : styles) {
    TempDir dir;
    std::string job = s.on;
    for (const std::string& line : lines) job += line + "\r\n";
    const std::string pdf = test::print_as_pdf(job + "\f");
    ASSERT_FALSE(pdf.empty()) << s.name;
    const std::string text = test::command_output("pdftotext -layout '" + pdf + "' -");
    for (const std::string& line : lines)
      EXPECT_NE(text.find(line + "\n"), std::string::npos) << s.name << ": " << line << "\n"
                                                           << text;
  }
}

TEST(PdfBlankPrintout, NothingOnPaperMakesNoPdf) {
  const std::string blank_jobs[] = {"\f", "\x1b@\f\f", "   \r\n\f", std::string("\xff\xff\f"),
                                    "\x0f\r\n\r\n\x12\f"};
  for (const std::string& job : blank_jobs) {
    TempDir dir;
    const test::PdfPrinterRun out = test::run_pdf_printer({}, job);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "") << "standard output";
    const test::PdfPrinterRun in_dir = test::run_pdf_printer({"--directory", "out"}, job);
    EXPECT_EQ(in_dir.status, 0);
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty("out", ec)) << "directory";
    const test::PdfPrinterRun command = test::run_pdf_printer({"--command", "cat > got.pdf"}, job);
    EXPECT_EQ(command.status, 0);
    EXPECT_FALSE(dir.exists("got.pdf")) << "command";
  }
  // Blank pages between printed ones stay.
  TempDir dir;
  const test::PdfPrinterRun run = test::run_pdf_printer({}, "FIRST\f\fTHIRD\f");
  ASSERT_EQ(run.status, 0);
  dir.write("three.pdf", run.out);
  EXPECT_EQ(test::pdf_page_text(dir.path() + "/three.pdf").size(), 3u);
}

}  // namespace
}  // namespace kv
