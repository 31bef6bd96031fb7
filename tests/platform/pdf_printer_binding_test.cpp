#include "platform/pdf_printer_binding.h"

#include <gtest/gtest.h>

#include <string>

#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

TEST(PdfPrinterBinding, TargetsOfBindings) {
  EXPECT_FALSE(pdf_target("LPT1.PRN"));
  EXPECT_FALSE(pdf_target("|lp"));
  EXPECT_FALSE(pdf_target("PDF:out"));
  EXPECT_EQ(pdf_target("pdf:out")->directory, "out");
  EXPECT_EQ(pdf_target("pdf:")->directory, ".");
  EXPECT_EQ(pdf_target("pdf:|lp -d office")->command, "lp -d office");
  EXPECT_TRUE(pdf_target("pdf:|lp")->directory.empty());
}

// Whatever a directory or program path holds, the shell runs the program with
// it as one argument and nothing else.
TEST(PdfPrinterBinding, TheCommandLineRunsOnlyTheProgramWithItsArguments) {
  test::TempDir dir;
  const std::string program_dir = "/opt/it's here/$(touch ran)";
  struct Case {
    PdfTarget target;
    std::string option, argument;
  };
  const Case cases[] = {
      {{"out", {}}, "--directory", "out"},
      {{"a dir/$(touch ran)`touch ran`; touch ran", {}},
       "--directory",
       "a dir/$(touch ran)`touch ran`; touch ran"},
      {{"it's \"mine\"\\ \n*", {}}, "--directory", "it's \"mine\"\\ \n*"},
      {{"-x", {}}, "--directory", "-x"},
      {{{}, "lp -d 'office' | cat"}, "--command", "lp -d 'office' | cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::string line = pdf_printer_command(c.target, program_dir);
    ASSERT_EQ(line.substr(0, 5), "exec ");
    // The shell prints the words it would run instead of running them.
    const std::string words =
        test::command_output("sh -c " + shell_quoted("set -- " + line.substr(line.find(' ') + 1) +
                                                     "; printf '[%s]' \"$@\""));
    EXPECT_EQ(words, "[" + program_dir + "/kv45-pdfprint][" + c.option + "][" + c.argument + "]");
  }
  EXPECT_FALSE(dir.exists("ran"));
}

}  // namespace
}  // namespace kv
