#include "reports/report_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pdf_printer_binding.h"
#include "support/name_records.h"
#include "support/report_run.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::name_record;
using test::run_report;
using test::TempDir;

// Entry 1 Ada (4 July 1776), entry 2 empty, entry 3 a date the program rejects.
std::string names_file() {
  return name_record("Ada", "07041776") + name_record("", "") + name_record("Bad", "02301990");
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReportCommand, ArgumentLinesAndTheirAnswers) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_start;  // what standard output begins with ("" when empty)
    std::string err;        // the whole of standard error
  };
  const Case cases[] = {
      {{"critical-days", "--name", "Ada", "--born", "1995-06-07", "--days", "15"},
       0,
       "WED  JUN  7  1995 E* P+ I+\nSUN  JUN 18  1995 P-\nWED  JUN 21  1995 E*\n",
       ""},
      // The system's own date form, "=" values and the option order do not matter.
      {{"critical-days", "--days=15", "--born=06/07/1995", "--name=Ada"},
       0,
       "WED  JUN  7  1995 E* P+ I+\nSUN  JUN 18  1995 P-\n",
       ""},
      {{"critical-days", "--entry", "1", "--from", "07-04-1776", "--days", "1"},
       0,
       "THU  JUL  4  1776 E* P+ I+\n",
       ""},
      {{"forecast", "--name", "Ada", "--born", "1964-01-24", "--date", "1995-06-09", "--format",
        "json"},
       0,
       "{\n  \"format\": \"kestravia-report\",\n  \"version\": 1,\n  \"report\": \"forecast\"",
       ""},
      {{"chart", "--help"}, 0, "Usage: KV45 chart (--name TEXT --born DATE | --entry N)", ""},
      {{"critical-days", "--help"}, 0, "Usage: KV45 critical-days", ""},
      {{"chart", "--name", "Ada", "--born", "1990-02-30"},
       2,
       "",
       "KV45 chart: --born 1990-02-30: the program cannot accept this date (a day the month "
       "has, 1701 to 4000)\n"},
      {{"chart", "--name", "Ada", "--born", "1700-12-31"},
       2,
       "",
       "KV45 chart: --born 1700-12-31: the program cannot accept this date (a day the month "
       "has, 1701 to 4000)\n"},
      {{"chart", "--name", "Ada", "--born", "1/2/1990"},
       2,
       "",
       "KV45 chart: --born 1/2/1990: a date is MM/DD/YYYY or YYYY-MM-DD\n"},
      {{"chart", "--name", "Ada", "--born", "1990-01-01", "--days", "0"},
       2,
       "",
       "KV45 chart: --days 0: the number of days is a whole number from 1 to 32767\n"},
      {{"chart", "--name", "Ada", "--born", "1990-01-01", "--days", "32768"},
       2,
       "",
       "KV45 chart: --days 32768: the number of days is a whole number from 1 to 32767\n"},
      {{"chart", "--name", "Ada"},
       2,
       "",
       "KV45 chart: --name Ada: a --name needs its --born DATE\n"},
      {{"chart"},
       2,
       "",
       "KV45 chart: chart: needs a person: --name TEXT --born DATE, or --entry N\n"},
      {{"compare", "--entry", "1"},
       2,
       "",
       "KV45 compare: compare: compare needs two persons: --name TEXT --born DATE or --entry N, "
       "twice\n"},
      {{"forecast", "--entry", "1", "--entry", "1"},
       2,
       "",
       "KV45 forecast: forecast: takes one person only\n"},
      {{"forecast", "--entry", "35"},
       2,
       "",
       "KV45 forecast: --entry 35: an entry of NAMES.DAT is a number from 1 to 34\n"},
      {{"forecast", "--entry", "2"},
       2,
       "",
       "KV45 forecast: --entry 2: entry 2 of NAMES.DAT is empty\n"},
      {{"forecast", "--entry", "9"},
       2,
       "",
       "KV45 forecast: --entry 9: entry 9 of NAMES.DAT is empty\n"},
      {{"forecast", "--entry", "3"},
       2,
       "",
       "KV45 forecast: --entry 3: the birth date stored in entry 3 (02-30-1990) is not one the "
       "program can accept\n"},
      {{"forecast", "--entry", "1", "--days", "3"},
       2,
       "",
       "KV45 forecast: --days: not an option of KV45 forecast (KV45 forecast --help)\n"},
      {{"critical-days", "--entry", "1", "--format", "pdf"},
       2,
       "",
       "KV45 critical-days: --format pdf: KV45 critical-days writes text, json or ics\n"},
      {{"chart", "--entry", "1", "--format", "ics"},
       2,
       "",
       "KV45 chart: --format ics: KV45 chart writes text, pdf or json\n"},
      {{"chart", "--entry", "1", "--cover", "--format", "json"},
       2,
       "",
       "KV45 chart: --cover: the cover sheet is in the text and pdf forms only\n"},
      {{"chart", "--entry", "1", "--from", "1995-01-01", "--from", "1995-01-02"},
       2,
       "",
       "KV45 chart: --from: given twice\n"},
      {{"chart", "--entry", "1", "--spacing", "triple"},
       2,
       "",
       "KV45 chart: --spacing triple: the spacing is single, double or lines\n"},
      {{"chart", "--entry", "1", "--output"}, 2, "", "KV45 chart: --output: needs a value\n"},
      {{"chart", "--name", "\xff", "--born", "1990-01-01"},
       2,
       "",
       "KV45 chart: --name \xff: a name is UTF-8 text of the characters of code page 437\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("NAMES.DAT", names_file());
    const test::ReportRun r = run_report(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    EXPECT_EQ(r.status, c.status) << shown;
    if (c.out_start.empty())
      EXPECT_EQ(r.out, "") << shown;
    else
      EXPECT_EQ(r.out.substr(0, c.out_start.size()), c.out_start) << shown;
    EXPECT_EQ(r.err, c.err) << shown;
    // Nothing is created or changed in the directory.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"NAMES.DAT"}) << shown;
    EXPECT_EQ(dir.read("NAMES.DAT"), names_file()) << shown;
  }
}

TEST(ReportCommand, NamesInUtf8AreTheProgramsCodePage437) {
  TempDir dir;
  const test::ReportRun r = run_report({"critical-days", "--name", "Zoë", "--born", "1995-06-07",
                                        "--days", "1", "--format", "json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\": \"Zoë\""), std::string::npos) << r.out;
  const test::ReportRun text =
      run_report({"forecast", "--name", "Zoë", "--born", "1995-06-07", "--date", "1995-06-07"});
  EXPECT_NE(text.out.find("DAILY FORECAST FOR ZOë"), std::string::npos) << text.out;
}

TEST(ReportCommand, DataFileFaultsAreStatusOne) {
  TempDir dir;
  ::mkdir((dir.path() + "/NAMES.DAT").c_str(), 0755);
  const test::ReportRun r = run_report({"forecast", "--entry", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "KV45 forecast: NAMES.DAT cannot be opened: it is a directory\n");
  EXPECT_EQ(r.out, "");
}

TEST(ReportCommand, OutputFileAppearsWholeOrNotAtAll) {
  TempDir dir;
  const std::vector<std::string> chart = {"chart",      "--name", "Ada", "--born",
                                          "1990-01-01", "--days", "400"};
  const std::string expected = run_report(chart).out;
  std::vector<std::string> to_file = chart;
  to_file.insert(to_file.end(), {"--output", "chart.txt"});
  const test::ReportRun r = run_report(to_file);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("chart.txt"), expected);
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"chart.txt"});

  // A bad value writes nothing, and an old file stays as it was.
  to_file[6] = "0";
  EXPECT_EQ(run_report(to_file).status, 2);
  EXPECT_EQ(dir.read("chart.txt"), expected);

  std::vector<std::string> nowhere = chart;
  nowhere.insert(nowhere.end(), {"--output", "missing/chart.txt"});
  const test::ReportRun failed = run_report(nowhere);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err.rfind("KV45 chart: missing/chart.txt cannot be written: ", 0), 0u)
      << failed.err;
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"chart.txt"});
}

// A stand-in for the PDF printer program: it keeps what it is given, and
// writes it out, or fails after writing half of it.
void pdf_printer_stand_in(const TempDir& programs, const std::string& script) {
  programs.write(kPdfPrinterProgram, "#!/bin/sh\n" + script);
  ::chmod((programs.path() + "/" + kPdfPrinterProgram).c_str(), 0755);
}

TEST(ReportCommand, PdfIsThePrintoutThroughThePdfPrinterProgramBesideKv45) {
  TempDir programs;
  pdf_printer_stand_in(programs, "cat\n");
  TempDir dir;
  const auto env = test::report_environment(programs.path());
  const std::vector<std::string> forecast = {"forecast",   "--name", "Ada",       "--born",
                                             "1964-01-24", "--date", "1995-06-09"};
  std::vector<std::string> pdf = forecast;
  pdf.insert(pdf.end(), {"--format", "pdf"});
  const test::ReportRun r = run_report(pdf, env);
  EXPECT_EQ(r.status, 0) << r.err;
  // The stand-in hands back the printer's bytes: CR LF line ends, the form feed.
  EXPECT_NE(r.out.find("DAILY FORECAST FOR ADA\r\n"), std::string::npos);
  EXPECT_EQ(r.out.back(), '\f');

  pdf_printer_stand_in(programs, "head -c 100; echo 'kv45-pdfprint: broken' >&2; exit 3\n");
  pdf.insert(pdf.end(), {"--output", "forecast.pdf"});
  const test::ReportRun failed = run_report(pdf, env);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "");  // the program said why on the shared standard error
  EXPECT_TRUE(files_in(dir.path()).empty());

  const test::ReportRun missing = run_report(pdf);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "KV45 forecast: --format pdf: the PDF printer /nonexistent/kv45-pdfprint cannot be "
            "started: No such file or directory\n");
  EXPECT_TRUE(files_in(dir.path()).empty());
}

}  // namespace
}  // namespace kv
