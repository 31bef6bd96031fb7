/*
 * Runs the report commands as a user would type them and compares exit status, standard output,
 * standard error and the files left behind. A large table covers argument lines, each in a fresh
 * directory with a small name database; the later tests cover one subject each, such as output
 * files, the PDF printer program, page breaks and the data forms. Status 2 stands for a wrong
 * argument line and status 1 for a fault met while carrying out a valid one. File names in the
 * arguments are relative, so a test's temporary directory has to exist before its reports run.
 */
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
  // Entries are found by position, so the empty record must stay to keep the third one at number
  // 3. Its date, 30 February, has the right form but is no day of the calendar.
  return name_record("Ada", "07041776") + name_record("", "") + name_record("Bad", "02301990");
}

// Sorted because a directory is listed in no particular order. Hidden files are included, so a
// forgotten temporary file makes a comparison fail.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReportCommand, ArgumentLinesAndTheirAnswers) {
  // One argument line without the program name, and what it must give. A row with an error text
  // expects no output, and the other way round.
  struct Case {
    std::vector<std::string> args;
    int status;
    // Only the beginning is compared, which keeps long printouts and help texts out of the table.
    std::string out_start;  // what standard output begins with ("" when empty)
    // Compared in full, so a second message or a changed word fails the row.
    std::string err;        // the whole of standard error
  };
  // The first day counts: 15 days from June 7 end on June 21, whose line is therefore still
  // printed. By the same count the longest range, 32767 days, allows a --to at most 32766 days
  // after the first day. For dates, the form is judged apart from the calendar: 1/2/1990 fails on
  // its form, 1990-02-30 on the day. Entry 9 lies past the end of the three-record file and reads
  // as empty, while 35 is outside 1 to 34 and is refused as a number.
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
       "{\n  \"format\": \"kestravia-report\",\n  \"version\": 2,\n  \"report\": \"forecast\"",
       ""},
      {{"chart", "--help"}, 0, "Usage: KV45 chart PERSON [--from DATE]", ""},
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
      {{"chart"}, 2, "", "KV45 chart: needs a person: --name TEXT --born DATE, or --entry N\n"},
      {{"compare", "--entry", "1"},
       2,
       "",
       "KV45 compare: needs two persons: --name TEXT --born DATE or --entry N, twice\n"},
      {{"forecast", "--entry", "1", "--entry", "1"},
       2,
       "",
       "KV45 forecast: takes one person only\n"},
      {{"forecast", "--entry", "35"},
       2,
       "",
       "KV45 forecast: --entry 35: an entry of the name database is a number from 1 to 34\n"},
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
       "KV45 forecast: --entry 3: the birth date stored in entry 3 of NAMES.DAT (02-30-1990) is "
       "not one the program can accept\n"},
      {{"forecast", "--entry", "1", "--days", "3"},
       2,
       "",
       "KV45 forecast: --days: not an option of KV45 forecast (KV45 forecast --help)\n"},
      {{"critical-days", "--entry", "1", "--format", "pdf"},
       2,
       "",
       "KV45 critical-days: --format pdf: KV45 critical-days writes text, json, csv or ics\n"},
      {{"chart", "--entry", "1", "--format", "ics"},
       2,
       "",
       "KV45 chart: --format ics: KV45 chart writes text, pdf, json, csv, svg or png\n"},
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
       "KV45 chart: --name \\xff: a name is UTF-8 text of the characters of code page 437\n"},
      // Control characters are refused, and shown escaped.
      {{"chart", "--name", "Esc\033[31m", "--born", "1990-01-01"},
       2,
       "",
       "KV45 chart: --name Esc\\x1b[31m: a name cannot hold control characters\n"},
      {{"chart", "--name", "A\u0085B", "--born", "1990-01-01"},
       2,
       "",
       "KV45 chart: --name A\\xc2\\x85B: a name cannot hold control characters\n"},
      {{"chart", "--bogus\r"},
       2,
       "",
       "KV45 chart: --bogus\\x0d: not an option of KV45 chart (KV45 chart --help)\n"},
      // -h and --help win over any other argument, a bad one too.
      {{"chart", "-h"}, 0, "Usage: KV45 chart PERSON", ""},
      {{"chart", "--days", "0", "--bogus", "--help"}, 0, "Usage: KV45 chart PERSON", ""},
      {{"compare", "--help", "--entry", "99"}, 0, "Usage: KV45 compare PERSON PERSON", ""},
      // ... but not as a value, nor after "--".
      {{"chart", "--name", "--help", "--born", "1990-01-01", "--days", "1"},
       0,
       "\n",  // the printout's first line
       ""},
      {{"chart", "--entry", "1", "--", "--help"},
       2,
       "",
       "KV45 chart: --help: KV45 chart takes options only (KV45 chart --help)\n"},
      {{"chart", "--entry", "1", "frobnicate"},
       2,
       "",
       "KV45 chart: frobnicate: KV45 chart takes options only (KV45 chart --help)\n"},
      {{"critical-days", "--name=Ada", "--born=1995-06-07", "--days", "15", "--"},
       0,
       "WED  JUN  7  1995 E* P+ I+\n",
       ""},
      {{"critical-days", "-o", "-", "--name=Ada", "--born=1995-06-07", "--days", "1"},
       0,
       "WED  JUN  7  1995 E* P+ I+\n",
       ""},
      {{"chart", "--cover=yes", "--entry", "1"},
       2,
       "",
       "KV45 chart: --cover=yes: takes no value\n"},
      // The last day instead of a count, and the first day by --from everywhere.
      {{"critical-days", "--name=Ada", "--born=1995-06-07", "--to", "1995-06-18"},
       0,
       "WED  JUN  7  1995 E* P+ I+\nSUN  JUN 18  1995 P-\n",
       ""},
      {{"critical-days", "--entry", "1", "--from", "1995-06-07", "--to", "1995-06-06"},
       2,
       "",
       "KV45 critical-days: --to 1995-06-06: the last day is the first day or one of the 32766 "
       "after it\n"},
      {{"chart", "--entry", "1", "--days", "3", "--to", "1995-06-06"},
       2,
       "",
       "KV45 chart: --to: give --days or --to, not both\n"},
      {{"forecast", "--name", "Ada", "--born", "1964-01-24", "--from", "1995-06-09", "--format",
        "json"},
       0,
       "{\n",
       ""},
      {{"forecast", "--entry", "1", "--from", "1995-06-09", "--date", "1995-06-09"},
       2,
       "",
       "KV45 forecast: --date: given twice\n"},
      {{"compare", "--entry", "1", "--entry", "4", "--names", "OTHER.DAT"},
       1,
       "",
       "KV45 compare: OTHER.DAT cannot be opened: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    // A new directory for each row, so no row can see what another one left.
    TempDir dir;
    dir.write("NAMES.DAT", names_file());
    const test::ReportRun r = run_report(c.args);
    // The arguments joined by spaces, to tell in a failure message which row it was.
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    EXPECT_EQ(r.status, c.status) << shown;
    // An empty beginning would match any output, so such a row is compared as a whole instead.
    if (c.out_start.empty())
      EXPECT_EQ(r.out, "") << shown;
    else
      EXPECT_EQ(r.out.substr(0, c.out_start.size()), c.out_start) << shown;
    EXPECT_EQ(r.err, c.err) << shown;
    // Nothing is created or changed in the directory.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"NAMES.DAT"}) << shown;
    // The listing above shows only names; this comparison shows that the database's contents are
    // unchanged too.
    EXPECT_EQ(dir.read("NAMES.DAT"), names_file()) << shown;
  }
}

TEST(ReportCommand, NamesInUtf8AreTheProgramsCodePage437) {
  TempDir dir;
  // The ë takes two bytes in UTF-8 but one in code page 437, so finding it whole in the output
  // shows that the name was converted both ways.
  const test::ReportRun r = run_report({"critical-days", "--name", "Zoë", "--born", "1995-06-07",
                                        "--days", "1", "--format", "json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\": \"Zoë\""), std::string::npos) << r.out;
  const test::ReportRun text =
      run_report({"forecast", "--name", "Zoë", "--born", "1995-06-07", "--date", "1995-06-07"});
  // The heading is in capitals, but only the letters a to z are raised: Zoë becomes ZOë.
  EXPECT_NE(text.out.find("DAILY FORECAST FOR ZOë"), std::string::npos) << text.out;
}

// A directory in the place of the name database can be found but not read as a file. The argument
// line itself is correct, so the status is 1 and not 2.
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
  // The same chart on standard output serves as the expected contents of the file.
  const std::string expected = run_report(chart).out;
  // Built from the chart arguments with --output added at the end, so the earlier positions stay
  // the same: index 6 is the value of --days, replaced further down to make the line wrong.
  std::vector<std::string> to_file = chart;
  to_file.insert(to_file.end(), {"--output", "chart.txt"});
  const test::ReportRun r = run_report(to_file);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("chart.txt"), expected);
  // The finished file must be the only one there, which shows that no temporary file stayed
  // behind.
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"chart.txt"});

  // A bad value writes nothing, and an old file stays as it was.
  to_file[6] = "0";
  EXPECT_EQ(run_report(to_file).status, 2);
  // The earlier report is still complete, so the bad value was found before the output file was
  // touched.
  EXPECT_EQ(dir.read("chart.txt"), expected);

  std::vector<std::string> nowhere = chart;
  nowhere.insert(nowhere.end(), {"--output", "missing/chart.txt"});
  const test::ReportRun failed = run_report(nowhere);
  EXPECT_EQ(failed.status, 1);
  // Only the part up to the system's reason is compared; rfind from 0 accepts it at the start of
  // the message only.
  EXPECT_EQ(failed.err.rfind("KV45 chart: missing/chart.txt cannot be written: ", 0), 0u)
      << failed.err;
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"chart.txt"});
}

// A stand-in for the PDF printer program: it keeps what it is given, and
// writes it out, or fails after writing half of it.
void pdf_printer_stand_in(const TempDir& programs, const std::string& script) {
  // Writing again under the same name replaces the script, so a test can change the printer's
  // behaviour between runs without a new environment.
  programs.write(kPdfPrinterProgram, "#!/bin/sh\n" + script);
  ::chmod((programs.path() + "/" + kPdfPrinterProgram).c_str(), 0755);
}

TEST(ReportCommand, PdfIsThePrintoutThroughThePdfPrinterProgramBesideKv45) {
  // Kept apart from the directory the reports write to, so that the latter can be checked for
  // being empty.
  TempDir programs;
  // cat returns its input unchanged, which makes the bytes sent to the printer visible as the
  // report's output.
  pdf_printer_stand_in(programs, "cat\n");
  TempDir dir;
  // Tells the report where the printer program is; the last run leaves it out to get the case of a
  // missing program.
  const auto env = test::report_environment(programs.path());
  const std::vector<std::string> forecast = {"forecast",   "--name", "Ada",       "--born",
                                             "1964-01-24", "--date", "1995-06-09"};
  std::vector<std::string> pdf = forecast;
  pdf.insert(pdf.end(), {"--format", "pdf"});
  const test::ReportRun r = run_report(pdf, env);
  EXPECT_EQ(r.status, 0) << r.err;
  // The stand-in hands back the printer's bytes: CR LF line ends, the form feed.
  EXPECT_NE(r.out.find("DAILY FORECAST FOR ADA\r\n"), std::string::npos);
  // The last printed page is ended as well, not only those with another page after them.
  EXPECT_EQ(r.out.back(), '\f');

  // The printer hands over at most 100 bytes and then fails, so output has already arrived when
  // the failure becomes known. None of it may reach forecast.pdf.
  pdf_printer_stand_in(programs, "head -c 100; echo 'kv45-pdfprint: broken' >&2; exit 3\n");
  pdf.insert(pdf.end(), {"--output", "forecast.pdf"});
  const test::ReportRun failed = run_report(pdf, env);
  EXPECT_EQ(failed.status, 1);
  // What the PDF printer said, with the program and the file named.
  EXPECT_EQ(failed.err, "KV45 forecast: forecast.pdf: kv45-pdfprint: kv45-pdfprint: broken\n");
  EXPECT_TRUE(files_in(dir.path()).empty());

  // Two lines of error text are joined into one with "; ", the last line break is dropped, and the
  // escape byte is shown as \x1b.
  pdf_printer_stand_in(programs, "cat >/dev/null; printf 'one\\033[2J\\ntwo\\n' >&2; exit 4\n");
  EXPECT_EQ(run_report(pdf, env).err,
            "KV45 forecast: forecast.pdf: kv45-pdfprint: one\\x1b[2J; two\n");
  // A printer that says nothing still needs an explanation, so its exit status takes the place of
  // the message. The script also leaves its input unread, which must not keep the report from
  // giving that status.
  pdf_printer_stand_in(programs, "exit 5\n");
  EXPECT_EQ(run_report(pdf, env).err,
            "KV45 forecast: forecast.pdf: kv45-pdfprint: ended with status 5\n");
  EXPECT_TRUE(files_in(dir.path()).empty());

  // Without the environment the printer's path leads nowhere. The message then names the --format
  // option instead of the output file, since the printer could not even be started.
  const test::ReportRun missing = run_report(pdf);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "KV45 forecast: --format pdf: the PDF printer /nonexistent/kv45-pdfprint cannot be "
            "started: No such file or directory\n");
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST(ReportCommand, NamesFileOtherThanTheOneOfTheDirectory) {
  TempDir dir;
  ::mkdir((dir.path() + "/db").c_str(), 0755);
  // The current directory has no NAMES.DAT at all, so the name GRACE can come only from the file
  // given by --names.
  dir.write("db/PEOPLE.DAT", name_record("Grace", "12091906"));
  const test::ReportRun r =
      run_report({"forecast", "--names", "db/PEOPLE.DAT", "--entry", "1", "--date", "1995-06-09"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("DAILY FORECAST FOR GRACE"), std::string::npos) << r.out;
  const test::ReportRun empty = run_report({"forecast", "--names=db/PEOPLE.DAT", "--entry", "2"});
  // The message repeats the path as it was typed, and the --names= form is taken like the one with
  // a space.
  EXPECT_EQ(empty.err, "KV45 forecast: --entry 2: entry 2 of db/PEOPLE.DAT is empty\n");
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"db"});
}

// The printout's text keeps the form feed that ends each printed page, so
// that `| lp` pages as the printer would; nothing else of the printer's.
TEST(ReportCommand, TextKeepsTheFormFeedsOfThePrintout) {
  TempDir dir;
  dir.write("NUMLINES.DAT", "20");
  // Forty days are enough for more than one page here, so form feeds between pages are tested and
  // not only the one at the end.
  const test::ReportRun r =
      run_report({"chart", "--name", "Ada", "--born", "1990-01-01", "--days", "40"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::size_t form_feeds = 0;
  for (char c : r.out) {
    if (c == '\f') ++form_feeds;
    // The cast is needed where char is signed: bytes of 0x80 and above would be negative there and
    // fail the comparison with 0x20.
    EXPECT_TRUE(c == '\n' || c == '\f' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    EXPECT_NE(c, '\r');
  }
  EXPECT_GE(form_feeds, 2u) << r.out;
  EXPECT_EQ(r.out.back(), '\f');
}

TEST(ReportCommand, DataFormsCarryTheSpecialLinesAndBothBirthDates) {
  TempDir dir;
  // 1 January 1996 is a birthday and a New Year; 13 December 1996 a Friday.
  const std::vector<std::string> person = {"--name", "Ada, \"A\"", "--born", "1990-01-01",
                                           "--from", "1995-12-31", "--days", "3"};
  std::vector<std::string> json = {"chart"};
  // The person's options already hold the range, so the JSON, CSV and first-day values all
  // describe the same three days, 31 December to 2 January.
  json.insert(json.end(), person.begin(), person.end());
  json.insert(json.end(), {"--format", "json"});
  const test::ReportRun j = run_report(json);
  EXPECT_EQ(j.status, 0) << j.err;
  // 1 January 1996 carries two special lines, and their order is part of the check: the New Year
  // first, then the birthday, with 1996 - 1990 = 6 as its number.
  EXPECT_NE(j.out.find("\"special\": [\n        {\n          \"line\": \"new-year\",\n"
                       "          \"text\": \"**** HAPPY NEW YEAR ****\"\n        },\n"
                       "        {\n          \"line\": \"birthday\",\n"
                       "          \"text\": \"** HAPPY 6 BIRTHDAY **\""),
            std::string::npos)
      << j.out;
  std::vector<std::string> csv = json;
  // The format is the last argument, so changing the last element turns the JSON request into the
  // CSV one.
  csv.back() = "csv";
  const test::ReportRun c = run_report(csv);
  EXPECT_EQ(c.status, 0) << c.err;
  // Cut before the third day, which leaves the heading and two rows. The days lived can be
  // counted: six years of 365 days and the leap day of 1992 make 2191 on 1 January 1996, and the
  // day before has 2190. Two special lines share one field, separated by a space, and rows end in
  // CR LF.
  EXPECT_EQ(c.out.substr(0, c.out.find("1996-01-02")),
            "date,weekday,days_lived,physical,emotional,intellectual,marks,special\r\n"
            "1995-12-31,SUNDAY,2190,68,69,66,,\r\n"
            "1996-01-01,MONDAY,2191,68,70,63,,new-year birthday\r\n");
  const test::ReportRun fri =
      run_report({"chart", "--name", "Ada", "--born", "1990-01-01", "--from", "1996-12-13",
                  "--days", "1", "--format", "csv"});
  // The comma before the word and the line end after it show that it stands alone in the last
  // field.
  EXPECT_NE(fri.out.find(",friday-13th\r\n"), std::string::npos) << fri.out;

  const test::ReportRun cmp =
      run_report({"compare", "--name", "Ada", "--born", "1990-01-01", "--name", "Bo", "--born",
                  "1985-05-05", "--date", "1995-06-07", "--format", "json"});
  EXPECT_EQ(cmp.status, 0) << cmp.err;
  // Name and birth date are matched as one piece of text, so a report that gave one person the
  // other's date would fail.
  EXPECT_NE(cmp.out.find("\"name\": \"Ada\",\n      \"born\": \"1990-01-01\""), std::string::npos)
      << cmp.out;
  EXPECT_NE(cmp.out.find("\"name\": \"Bo\",\n      \"born\": \"1985-05-05\""), std::string::npos);
}

}  // namespace
}  // namespace kv
