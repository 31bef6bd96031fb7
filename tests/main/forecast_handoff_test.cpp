#include "main/forecast_handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/record_file.h"
#include "main/main_menu.h"
#include "printouts/forecast_heading.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/program_handover.h"

namespace kv {
namespace {

using test::ProgramSwitched;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

// A host on which starting a program can fail as exec does for a missing file.
class SwitchHost : public ScriptedHost {
 public:
  void switch_program(const std::string& program, std::string_view state) override {
    if (!module_missing) ScriptedHost::switch_program(program, state);
    errno = ENOENT;
  }
  // Keeps what the terminal showed when the printer was first given bytes.
  bool printer_send(int port, std::string_view bytes) override {
    if (!bytes.empty() && !shown_at_first_print) shown_at_first_print = shown;
    return ScriptedHost::printer_send(port, bytes);
  }
  bool module_missing = false;
  std::optional<ScreenImage> shown_at_first_print;
};

const std::string kRecordTail = std::string(124, 'x') + "beyond record 1";

class ForecastHandoffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("FORECAST.DAT", "    " + kRecordTail);
    // Ada, born 15 January 1950; forecast for 31 December 1995; a CLH day.
    program.request.name = "Ada";
    program.request.birth_date = {1, 15, 1950};
    program.request.start_date = {12, 31, 1995};
    program.forecast_positions = {50, 40, 60};
  }
  // Runs the hand-off up to the program switch; the state it hands over.
  std::string handed_over() {
    try {
      forecast_handoff(program);
    } catch (const ProgramSwitched& s) {
      EXPECT_EQ(s.program, "KV45MOD2");
      return s.state;
    }
    ADD_FAILURE() << "no program switch";
    return {};
  }

  // The text the user saw when the hand-off last waited for a key.
  std::string waited_text(int r, int c, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(host.waited.cells[r - 1][c - 1 + i].ch);
    return s;
  }
  const Cell& waited_cell(int r, int c) const { return host.waited.cells[r - 1][c - 1]; }

  TempDir dir;
  SwitchHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(ForecastHandoffTest, ScreenForecastLeavesTheHeadingForTheReport) {
  host.type("x");
  host.press(key::esc);
  host.press(key::enter);
  host.type("s");
  const std::string state = handed_over();
  EXPECT_EQ(host.pending_inputs(), 0u);  // the other keys were ignored
  // The output question, before the heading replaced it.
  EXPECT_EQ(waited_text(13, 32, 17), "Print Forecast to");
  EXPECT_EQ(waited_text(15, 30, 22), "(S)creen or (P)rinter?");
  EXPECT_EQ(waited_cell(13, 32), (Cell{'P', 14, 0, false}));
  EXPECT_EQ(waited_cell(11, 15), (Cell{213, 15, 0, false}));  // the box, 15 on black
  EXPECT_EQ(waited_cell(18, 20).fg, 8);                       // its shadow

  Console report(host);
  PrintChannel report_printer(host);
  host.inherited = state;
  ASSERT_TRUE(take_over_handover(report, report_printer));
  EXPECT_EQ(test::row(report, 1), "");
  EXPECT_EQ(test::row(report, 2), std::string(28, ' ') + "DAILY FORECAST FOR ADA");
  EXPECT_EQ(test::row(report, 3), std::string(27, ' ') + "BIRTHDATE: 15 JANUARY, 1950");
  EXPECT_EQ(test::row(report, 4), std::string(29, ' ') + "DATE: 31 DECEMBER, 1995");
  EXPECT_EQ(test::row(report, 5), std::string(9, ' ') + std::string(60, '-'));
  for (int r = 6; r <= 25; ++r) EXPECT_EQ(test::row(report, r), "") << r;
  EXPECT_EQ(report.cell(1, 1), (Cell{' ', 14, 1, false}));
  EXPECT_EQ(report.cell(2, 29), (Cell{'D', 14, 1, false}));
  EXPECT_EQ(report.cell(24, 80), (Cell{' ', 14, 1, false}));
  EXPECT_EQ(report.cell(25, 1).bg, 0);  // outside the scrolling region
  EXPECT_EQ(report.row(), 7);
  EXPECT_EQ(report.col(), 1);
  EXPECT_EQ(report.fg(), 14);
  EXPECT_EQ(report.bg(), 1);
  EXPECT_EQ(report.scroll_top(), 1);
  EXPECT_EQ(report.scroll_bottom(), 24);

  EXPECT_EQ(dir.read("FORECAST.DAT"), "SCLH" + kRecordTail);
  EXPECT_TRUE(host.printed.empty());
  EXPECT_EQ(host.printer_jobs, 0);
}

TEST_F(ForecastHandoffTest, OutputQuestionAndPrinterPrompt) {
  host.type("p");
  host.type("q");  // any key prints
  handed_over();
  // What the user saw while the hand-off waited for the key after P.
  EXPECT_EQ(waited_text(13, 27, 26), "Make sure printer is ready");
  EXPECT_EQ(waited_text(15, 27, 27), "and PRESS ANY KEY to Print!");
  EXPECT_EQ(waited_cell(13, 27), (Cell{'M', 14, 0, false}));
}

TEST_F(ForecastHandoffTest, PrintedHeadingGoesToThePortSettingsPrinter) {
  dir.write("PRNTPORT.DAT", "2");
  host.type("P ");
  const std::string state = handed_over();
  const std::string expected = "\r\n\r\n\r\n" + std::string(28, ' ') +
                               "DAILY FORECAST FOR ADA\r\n"
                               "\r\n" +
                               std::string(27, ' ') +
                               "BIRTHDATE: 15 JANUARY, 1950 \r\n"
                               "\r\n" +
                               std::string(29, ' ') +
                               "DATE: 31 DECEMBER, 1995 \r\n"
                               "\r\n" +
                               std::string(9, ' ') + std::string(60, '-') + "\r\n\r\n";
  EXPECT_EQ(host.printed[2], expected);
  EXPECT_EQ(host.printed.count(1), 0u);
  EXPECT_EQ(host.printer_jobs, 0);  // the page goes on in KV45MOD2
  Console report(host);
  PrintChannel report_printer(host);
  host.inherited = state;
  take_over_handover(report, report_printer);
  // The heading was on the terminal before the printer got a byte of it.
  ASSERT_TRUE(host.shown_at_first_print);
  EXPECT_TRUE(host.shown_at_first_print->cells == report.image().cells);
  EXPECT_EQ(report_printer.port(), 2);
  EXPECT_EQ(dir.read("FORECAST.DAT"), "PCLH" + kRecordTail);
}

TEST_F(ForecastHandoffTest, HeadingColumnsFollowTheMeasuringTexts) {
  struct Case {
    std::string name;
    CalendarDate birth;
    int title_col, birth_col;
  };
  const Case cases[] = {
      {std::string(21, 'n'), {1, 15, 1950}, 20, 28},  // L 40 and L 25
      {"", {5, 1, 1950}, 30, 30},                     // L 19 and L 21 (29.5 to the even 30)
      {"Bo", {9, 1, 1950}, 30, 26},                   // L 21 and L 27
      {"Ed", {13, 1, 1950}, 30, 31},                  // no month: L 18
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.request.name = c.name;
    program.request.birth_date = c.birth;
    const ReportPage lines = forecast_heading(program.request);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].start_col(), c.title_col);
    EXPECT_EQ(lines[1].start_col(), c.birth_col);
  }
}

TEST_F(ForecastHandoffTest, PrinterFailureDuringTheHeadingEndsInTheMenu) {
  host.printer_fail_after = 10;
  host.type("pp");
  EXPECT_EQ(forecast_handoff(program), Step::redraw_main_menu);
  EXPECT_EQ(dir.read("FORECAST.DAT"), "    " + kRecordTail);  // not written
  EXPECT_EQ(con.scroll_bottom(), kRows);
  EXPECT_TRUE(program.menu_notice.empty());
  // The next job starts afresh at column 1.
  printer.line("X");
  printer.flush();
  EXPECT_EQ(host.printed[1].substr(10), "X\r\n");
}

// A hand-off that fails leaves the printed heading alone: it is given up,
// never printed as if it were the forecast.
TEST_F(ForecastHandoffTest, DataFileFaultGivesThePrintedHeadingUp) {
  ::unlink("FORECAST.DAT");
  ::mkdir("FORECAST.DAT", 0755);
  host.type("pp");
  EXPECT_THROW(forecast_handoff(program), DataFileError);
  EXPECT_EQ(host.printer_jobs, 0);
  EXPECT_EQ(host.printer_give_ups, 1);
  EXPECT_EQ(con.scroll_bottom(), kRows);
}

TEST_F(ForecastHandoffTest, MissingModuleBringsTheMenuBackWithOneLineOnRow24) {
  host.module_missing = true;
  host.type("pp");
  EXPECT_EQ(forecast_handoff(program), Step::redraw_main_menu);
  EXPECT_EQ(host.printer_jobs, 0);  // the begun heading is given up
  EXPECT_EQ(host.printer_give_ups, 1);
  EXPECT_EQ(con.scroll_bottom(), kRows);
  host.type("x");
  EXPECT_EQ(redraw_main_menu(program), Step::exit);
  const std::string line = "KV45MOD2 cannot be started: No such file or directory";
  EXPECT_EQ(waited_cell(24, 1).ch, 'K');
  EXPECT_EQ(text_at(con, 24, 1, int(line.size())), line);
  EXPECT_EQ(con.cell(24, 1), (Cell{'K', 15, 0, false}));
  EXPECT_EQ(text_at(con, 8, 26, 28), "* * * M A I N  M E N U * * *");
  EXPECT_TRUE(program.menu_notice.empty());  // shown once
}

}  // namespace
}  // namespace kv
