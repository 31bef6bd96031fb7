/*
 * Prints cover sheets into a ScriptedHost and compares what reaches printer 1 with the expected
 * text, down to columns, empty lines and control bytes. The fixture links the parts: request()
 * fills the chart that the job refers to, and print() runs the job through the print channel and
 * returns the bytes of that run. DEALERID.DAT and TYPESTYL.DAT, written into temporary
 * directories, choose the preparer's lines and the printer style. The last test prints the chart
 * behind the sheet as well.
 */
#include "printouts/cover_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "printouts/printed_chart.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::TempDir;

const std::string kEnd = "\r\n";

// Text at a column (spaces before it), padded up to the column before
// pad_to, then CR LF.
std::string line(int col, const std::string& text, int pad_to = 0) {
  // Columns count from 1, so column 38 means 37 spaces in front.
  std::string s(std::size_t(col - 1), ' ');
  s += text;
  // line(1, "", 40) is therefore 39 spaces and a line end. Text reaching past the column would be
  // cut by the resize.
  if (pad_to > 0) s.resize(std::size_t(pad_to - 1), ' ');
  return s + kEnd;
}

// The piece after the last CR LF is kept even if empty, so a text that ends in a line end gives an
// empty last element.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(kEnd, from)) != std::string::npos; from = at + 2)
    lines.push_back(s.substr(from, at - from));
  lines.push_back(s.substr(from));
  return lines;
}

// One field of the preparer record: exactly 80 bytes, padded with spaces or cut.
std::string field(const std::string& text) {
  std::string f = text;
  f.resize(80, ' ');
  return f;
}

class CoverSheetTest : public ::testing::Test {
 protected:
  // Dates are given as month, day, year. The weekdays, day numbers and days lived are worked out
  // from them here, so a case cannot contradict itself.
  void request(const std::string& name, CalendarDate birth, CalendarDate start, int16_t count) {
    ChartRequest& r = chart;
    r.name = name;
    r.birth_date = birth;
    r.birth_weekday = weekday_index(day_number(birth));
    r.start_date = start;
    r.start_day_number = day_number(start);
    r.start_weekday = weekday_index(r.start_day_number);
    r.days = days_lived(day_number(birth), r.start_day_number);
    r.day_count = count;
    r.cover_sheet = CoverSheet::yes;
  }
  std::string print() {
    // Output of an earlier run would otherwise stand in front of this one.
    host.printed.clear();
    print_cover_sheet(job);
    // Flushed before the result is read, so text still held by the channel is included.
    printer.flush();
    return host.printed[1];
  }
  // The lines between the "PREPARED ... BY:" line's empty line and the summary.
  std::string preparer_lines(const std::string& out) {
    const std::string before =
        line(15, "THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:") + kEnd;
    const std::size_t from = out.find(before) + before.size();
    // Sixteen spaces put the summary at column 17. The empty line in front of it stays in the
    // result, which is why the expected text gets an extra line end.
    const std::size_t to = out.find(std::string(16, ' ') + "YOUR BIRTHDATE WAS");
    return out.substr(from, to - from);
  }

  // Members are built in this order and destroyed in reverse, so the host exists for as long as
  // the console and the channel that use it.
  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  ChartRequest chart;
  // Refers to `chart` instead of copying it, so a later request() takes effect on the same job.
  PrintJob job{.printer = printer, .request = chart, .today = {}};
};

TEST_F(CoverSheetTest, WholeSheetWithTheBanner) {
  // The sample figures: 79962 / 365.25 is 218.92 years, and 30 days that include 9 June end on 8
  // July.
  request("Ann", {7, 4, 1776}, {6, 9, 1995}, 30);
  const std::string head = "\x1b@" + kEnd + kEnd + kEnd + line(38, "ANN") + kEnd +
                           line(15, "THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:") + kEnd +
                           line(25, "KESTRAVIA (R) SOFTWARE") + kEnd +
                           line(17, "YOUR BIRTHDATE WAS 4 JULY, 1776 AND IT WAS A") +
                           line(14, "THURSDAY WHICH OCCURRED 79962 DAYS, OR 218.92 YEARS AGO.") +
                           kEnd + kEnd + line(25, "YOUR CHART WILL BE FOR 30 DAYS.") +
                           line(25, "IT STARTS AT 9 JUNE, 1995 ") +
                           line(25, "AND WILL END AT 8 JULY, 1995 ") + kEnd;
  const std::string out = print();
  ASSERT_EQ(out.substr(0, head.size()), head);
  EXPECT_FALSE(job.single_sheet);
  EXPECT_EQ(print(), out);  // started again, the same sheet

  // The legend: exact rows, and three paragraphs of 4, 7 and 6 lines.
  struct Row {
    int col;               // 0: an empty line
    std::string text;      // empty: a paragraph line
    int continuation_col;  // a paragraph's later lines
    int paragraph_lines;
    std::vector<std::string> says;
  };
  // Rows with text are compared to the letter. For a paragraph only its shape and some of its
  // words are checked.
  const std::vector<Row> legend = {
      {17, "", 14, 4, {"(0)", "ACCIDENTS", "(+)", "ENERGY", "(-)", "RECUPERATIVE"}},
      {0, "", 0, 0, {}},
      {32, "GRAPHIC SYMBOLS:", 0, 0, {}},
      {0, "", 0, 0, {}},
      {22, "| = MEDIAN LINE             (0 LINE)", 0, 0, {}},
      {22, "P = PHYSICAL CYCLE          (23 DAY)", 0, 0, {}},
      {22, "E = EMOTIONAL CYCLE         (28 DAY)", 0, 0, {}},
      {22, "I = INTELLECTUAL CYCLE      (33 DAY)", 0, 0, {}},
      {0, "", 0, 0, {}},
      {17, "IN ADDITION TO THE ABOVE SYMBOLS, THE FOLLOWING", 0, 0, {}},
      {17, "ARE USED TO MARK THE CRITICAL DATES:", 0, 0, {}},
      {0, "", 0, 0, {}},
      {22, "E* ASCENDING or DESCENDING `E' CYCLE", 0, 0, {}},
      {22, "P+ ASCENDING               `P' CYCLE", 0, 0, {}},
      {22, "I+ ASCENDING               `I' CYCLE", 0, 0, {}},
      {22, "P- DESCENDING              `P' CYCLE", 0, 0, {}},
      {22, "I- DESCENDING              `I' CYCLE", 0, 0, {}},
      {0, "", 0, 0, {}},
      {15, "", 12, 7, {"P- AND I-", "TWELVE HOURS", "10:00 PM", "23-DAY", "33-DAY", "10:00 AM"}},
      {0, "", 0, 0, {}},
      {0, "", 0, 0, {}},
      {15, "", 12, 6, {"NOT RESPONSIBLE", "ACCIDENTS", "ARGUMENTS", "MOODS"}},
  };
  const std::vector<std::string> lines = lines_of(out.substr(head.size()));
  std::size_t n = 0;
  for (const Row& row : legend) {
    if (row.paragraph_lines == 0) {
      ASSERT_LT(n, lines.size());
      // lines_of took the line ends off, so one is put back for the comparison.
      EXPECT_EQ(lines[n++] + kEnd, row.col ? line(row.col, row.text) : kEnd);
      continue;
    }
    std::string paragraph;
    for (int k = 0; k < row.paragraph_lines; ++k, ++n) {
      ASSERT_LT(n, lines.size());
      // A paragraph's first line starts further right than the others: at columns 17 and 14 in the
      // first one, so after 16 and 13 spaces.
      const std::size_t indent = std::size_t((k == 0 ? row.col : row.continuation_col) - 1);
      const std::string& l = lines[n];
      EXPECT_EQ(l.find_first_not_of(' '), indent) << l;
      // The text itself is at most 56 characters wide, whatever its indent.
      EXPECT_LE(l.size() - indent, 56u) << l;
      EXPECT_EQ(l.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << l;
      // Joined by spaces, so that a phrase such as TWELVE HOURS is found even where the line
      // breaks between its words.
      paragraph += l.substr(indent) + " ";
    }
    for (const std::string& word : row.says)
      EXPECT_NE(paragraph.find(word), std::string::npos) << word << " in " << paragraph;
  }
  // The form feed ends the sheet without a line end.
  ASSERT_EQ(lines.size(), n + 1);
  // The last element is what follows the final CR LF: the form feed alone.
  EXPECT_EQ(lines[n], "\f");
}

TEST_F(CoverSheetTest, PreparerLines) {
  const std::string spaces(80, ' ');
  // 26 times three characters and a final one make 79, so with the space added in the record the
  // field is full without ever holding two spaces in a row.
  std::string no_double_space_79, upper_79;
  for (int k = 0; k < 26; ++k) {
    no_double_space_79 += "ab ";
    upper_79 += "AB ";
  }
  no_double_space_79 += "c";
  upper_79 += "C";
  const std::string full_80(80, 'Z');
  struct Case {
    const char* what;
    bool file;
    std::string record;
    std::string expected;
  };
  const std::string banner = line(25, "KESTRAVIA (R) SOFTWARE");
  // A field that starts with two spaces has no text in front of them and prints as 39 spaces.
  const std::string empty_text = line(1, "", 40);
  // The record is a flag byte and four fields of 80. Only `@` switches the lines on; with `#` the
  // banner stays. A field's text ends at its first double space, so `Prepared by  the staff of`
  // prints as PREPARED BY, and it is put in capitals and centred.
  const Case cases[] = {
      {"no file", false, "", banner},
      {"empty file", true, "", banner},
      {"no flag", true, "#" + field("PREPARED BY") + field("ANY SHOP") + spaces + spaces, banner},
      {"two lines", true,
       "@" + field("Prepared by  the staff of") + field("ANY SHOP") + spaces + spaces,
       line(34, "PREPARED BY") + line(36, "ANY SHOP") + empty_text},
      {"four lines, no end marker", true,
       "@" + no_double_space_79 + " " + full_80 + field("  later text") + field("Tel. 555 0100"),
       line(1, upper_79) + line(1, full_80) + empty_text + line(34, "TEL. 555 0100")},
      // A short record reads zero bytes where the file ends.
      {"short record", true, "@PREPARED BY",
       line(34, "PREPARED BY") + empty_text + empty_text + empty_text},
  };
  request("Ann", {7, 4, 1776}, {6, 9, 1995}, 30);
  for (const Case& c : cases) {
    // A directory for each case, so the record of the case before is not found.
    TempDir fresh;
    if (c.file) fresh.write("DEALERID.DAT", c.record);
    EXPECT_EQ(preparer_lines(print()), c.expected + kEnd) << c.what;
  }
}

TEST_F(CoverSheetTest, NameLineWithAndWithoutSingleSheet) {
  struct Case {
    const char* style;
    std::string name;
    std::string expected;
    bool single_sheet;
  };
  // Style 4 drops the three empty lines and sets single_sheet; style 9 sends no opening sequence.
  // Names of 11 and 13 letters both start at column 34: half the free width is 34.5 and 33.5, and
  // a half goes to the even number. The byte 0x82 stays as it is while the letters become
  // capitals. ESC and E are separate literals because E would be read as another hexadecimal
  // digit.
  const Case cases[] = {
      {nullptr, "Ann Ledbett", "\x1b@" + kEnd + kEnd + kEnd + line(34, "ANN LEDBETT"), false},
      {"4", "Ann Ledbett", "\x1b@" + line(34, "ANN LEDBETT"), true},
      {"9", "jos\x82 Ledbett", kEnd + kEnd + kEnd + line(34, "JOS\x82 LEDBETT"), false},
      {"5", "Ann Ledbetter",
       "\x1b"
       "E" +
           kEnd + kEnd + kEnd + line(34, "ANN LEDBETTER"),
       false},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    if (c.style) fresh.write("TYPESTYL.DAT", c.style);
    request(c.name, {7, 4, 1776}, {6, 9, 1995}, 30);
    const std::string out = print();
    EXPECT_EQ(out.substr(0, c.expected.size()), c.expected) << c.name;
    EXPECT_EQ(job.single_sheet, c.single_sheet) << c.name;
  }
}

TEST_F(CoverSheetTest, SummaryLines) {
  struct Case {
    CalendarDate birth;
    CalendarDate start;
    int16_t count;
    std::string second_line;
    std::string end_line;
  };
  // Years are days / 365.25 to two places, without a leading zero or needless decimals: 100 days
  // give .27 and 1461 give 4. The end date counts the first day, so one day ends where it starts,
  // and 366 days from 9 June 1995 end on 8 June 1996, across a leap day.
  const Case cases[] = {
      {{7, 4, 1776},
       {6, 9, 1995},
       30,
       "THURSDAY WHICH OCCURRED 79962 DAYS, OR 218.92 YEARS AGO.",
       "8 JULY, 1995 "},
      {{6, 9, 1995},
       {6, 9, 1995},
       1,
       "FRIDAY WHICH OCCURRED 0 DAYS, OR 0 YEARS AGO.",
       "9 JUNE, 1995 "},
      {{3, 1, 1995},
       {6, 9, 1995},
       366,
       "WEDNESDAY WHICH OCCURRED 100 DAYS, OR .27 YEARS AGO.",
       "8 JUNE, 1996 "},
      // Born after the start: the same days as the mirrored date before it.
      {{12, 31, 1999},
       {12, 31, 1995},
       1,
       "FRIDAY WHICH OCCURRED 1461 DAYS, OR 4 YEARS AGO.",
       "31 DECEMBER, 1995 "},
  };
  for (const Case& c : cases) {
    request("Ann", c.birth, c.start, c.count);
    const std::vector<std::string> lines = lines_of(print());
    // Searched for, not counted, so the lines above the summary may change without touching this
    // test.
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("YOUR BIRTHDATE WAS") == std::string::npos) ++k;
    // Keeps the fixed offsets below inside the list, also when the summary was not found at all.
    ASSERT_LT(k + 6, lines.size());
    EXPECT_EQ(lines[k + 1], std::string(13, ' ') + c.second_line);
    // DAYS stays in the plural even for a count of 1.
    EXPECT_EQ(lines[k + 4], std::string(24, ' ') + "YOUR CHART WILL BE FOR " +
                                std::to_string(c.count) + " DAYS.");
    EXPECT_EQ(lines[k + 6], std::string(24, ' ') + "AND WILL END AT " + c.end_line);
  }
}

// A stored name (or a preparer line) holding printer and terminal controls
// prints them as spaces: no printer command, no extra page, nothing a later
// `cat` of the printout file would run.
TEST_F(CoverSheetTest, ControlBytesInStoredTextsPrintAsSpaces) {
  // Prints the sheet and the chart into one capture, with `extra` added to both stored texts.
  auto printout = [&](const std::string& extra) {
    // Padded to 128 bytes whatever the length of `extra`, so the two records compared differ only
    // in those bytes.
    dir.write("DEALERID.DAT", "PREP" + extra + std::string(128 - 4 - extra.size(), ' '));
    request("ANN" + extra, {1, 1, 1990}, {9, 1, 1990}, 3);
    host.printed.clear();
    print_cover_sheet(job);
    print_chart(job);
    printer.flush();
    return host.printed[1];
  };
  // The length is spelled out because the text holds a zero byte, at which a plain literal would
  // end.
  const std::string controls("A\x1b@\a\r\n\f\0B", 9);
  // The reference: nine harmless letters in the same places. The sheet's own escapes, line ends
  // and form feeds occur in both printouts, so the counts must agree exactly.
  const std::string plain = printout(std::string(controls.size(), 'x'));
  const std::string out = printout(controls);
  for (char c : {'\x1b', '\a', '\r', '\n', '\f', '\0'})
    EXPECT_EQ(std::count(out.begin(), out.end(), c), std::count(plain.begin(), plain.end(), c))
        << "control byte " << int(c);
  // One space for each control byte keeps the length and with it the columns.
  EXPECT_EQ(out.size(), plain.size());
  // Escape becomes the space before @, and bell, CR, LF, form feed and zero become the five after
  // it.
  EXPECT_NE(out.find("ANNA @     B"), std::string::npos);
}

}  // namespace
}  // namespace kv
