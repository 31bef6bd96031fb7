/*
 * Runs forecast_report on a scripted host and compares the screen at its key wait, and the bytes
 * sent to the printer, with the stored readings. The record in FORECAST.DAT steers it: S or P
 * first, for screen alone or printer too, then a three-letter code. The fixture paints the heading
 * screen once, and run() restores it, writes the record and queues a key before each report. A
 * normal end arrives as the exception ProgramSwitched.
 */
#include "forecast/forecast_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/readings.h"
#include "modules/module_guard.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ProgramSwitched;
using test::ScriptedHost;
using test::TempDir;

// With the four characters put before it, the zero bytes make up 128; the text after them makes
// the file longer than that.
const std::string kTail = std::string(124, '\0') + "more bytes";

// Keeps what the terminal showed when the printer was first given bytes.
class PrinterWatchingHost : public ScriptedHost {
 public:
  bool printer_send(int port, std::string_view bytes) override {
    // Copied before the bytes are passed on, and only once; an empty send does not count as
    // printing.
    if (!bytes.empty() && !shown_at_first_print) shown_at_first_print = shown;
    return ScriptedHost::printer_send(port, bytes);
  }
  std::optional<ScreenImage> shown_at_first_print;
};

class ForecastReportTest : public ::testing::Test {
 protected:
  // The screen as the forecast hand-off leaves it: a blue region of rows 1-24
  // with the heading, the cursor at row 7.
  ForecastReportTest() {
    con.set_colours({14, 0});
    con.clear();
    con.set_scroll_region(1, 24);
    con.set_colours({14, 1});
    con.clear();
    con.at(2, 29, "DAILY FORECAST FOR ADA");
    con.at(5, 10, std::string(60, '-'));
    con.move(7, 1);
    printer.set_port(2);
    // Saved so that a test can call run() several times, each from the same screen.
    heading_screen = con.save_state();
  }
  // Runs the report with FORECAST.DAT holding `record`; true when it ended by
  // starting KV45.
  bool run(const std::string& record) {
    con.restore_state(heading_screen);
    dir.write("FORECAST.DAT", record);
    // Queued beforehand, since nothing can type while the report waits for its key.
    host.type(" ");
    try {
      forecast_report(con, printer);
    } catch (const ProgramSwitched& s) {
      EXPECT_EQ(s.program, "KV45");
      EXPECT_EQ(dir.read("FORECAST.DAT"), record);  // left as it was found
      return true;
    }
    // Reached when the report returns without starting KV45; exceptions of other types pass
    // through to the test.
    return false;
  }
  const Reading& reading(std::string_view code) {
    const Reading* r = find_reading(code);
    EXPECT_NE(r, nullptr);
    return *r;
  }
  // The screen the user saw during the key wait.
  std::string waited_row(int r) const {
    std::string s;
    // Rows count from 1 and cells from 0, so row 7 is cells[6].
    for (const Cell& c : host.waited.cells[r - 1]) s += char(c.ch);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  TempDir dir;
  // Declared before con and printer, which are built on it: members are constructed in this order
  // and destroyed in reverse.
  PrinterWatchingHost host;
  Console con{host};
  PrintChannel printer{host};
  std::string heading_screen;
};

TEST_F(ForecastReportTest, ReadingLandsBelowTheHeadingWithoutScrolling) {
  struct Case {
    std::string code;
    int last_row;
  };
  // Text starts on row 7, so last row 23 means 17 lines, 13 means 7 and 17 means 11.
  for (const Case& c : {Case{"THJ", 23}, Case{"HCH", 13}, Case{"LLL", 17}}) {
    SCOPED_TRACE(c.code);
    // The host is shared by all the cases, so its count starts again for each.
    host.scrolls = 0;
    ASSERT_TRUE(run("S" + c.code + kTail));
    const Reading& r = reading(c.code);
    ASSERT_EQ(int(r.lines.size()), c.last_row - 6);
    for (int row = 7; row <= c.last_row; ++row) {
      std::string want(r.lines[std::size_t(row - 7)]);
      EXPECT_EQ(waited_row(row), want) << row;
    }
    EXPECT_EQ(waited_row(c.last_row + 1), "");
    EXPECT_EQ(host.scrolls, 0);
    // Row 7, column 11 has the colours 14 on 1 that the heading was drawn in.
    EXPECT_EQ(host.waited.cells[6][10], (Cell{uint8_t(r.lines[0][10]), 14, 1, false}));
    EXPECT_TRUE(host.printed.empty());  // a screen forecast never touches the printer
  }
}

TEST_F(ForecastReportTest, PrintedReadingEndsThePageAsOneJob) {
  ASSERT_TRUE(run("PHHL" + kTail));
  std::string want;
  // On paper each line ends with CR LF, and one form feed follows the last.
  for (std::string_view line : reading("HHL").lines) want.append(line).append("\r\n");
  want += "\f";
  EXPECT_EQ(host.printed[2], want);  // the port KV45 handed over
  EXPECT_EQ(host.printer_jobs, 1);
  EXPECT_EQ(waited_row(7), std::string(reading("HHL").lines[0]));
  // The whole reading was on the terminal before the printer got a byte of it.
  ASSERT_TRUE(host.shown_at_first_print);
  EXPECT_TRUE(host.shown_at_first_print->cells == host.waited.cells);
}

TEST_F(ForecastReportTest, CodesWithoutAReadingWriteNothing) {
  const ScreenImage before = con.image();
  // An unknown code, one in small letters, tabs, and files that end before the code is complete:
  // each still waits for a key and starts KV45.
  const std::string records[] = {"PXYZ" + kTail, "Pthj" + kTail, "P\t\t\t" + kTail, "", "P", "PTH",
                                 // three zero bytes, and a very long file
                                 "P" + std::string(3, '\0') + kTail + std::string(5000, 'x')};
  for (const std::string& record : records) {
    SCOPED_TRACE(record.substr(0, 4));
    ASSERT_TRUE(run(record));
    EXPECT_TRUE(host.waited.cells == before.cells);
    EXPECT_TRUE(host.printed.empty());
  }
}

TEST_F(ForecastReportTest, ThreeSpacesAreRefusedByTheGuard) {
  // Unlike other codes without a reading, three spaces stop the report with StartRefused, so it is
  // called directly and not through run(), which expects the switch to KV45.
  dir.write("FORECAST.DAT", "P   " + kTail);
  EXPECT_THROW(forecast_report(con, printer), StartRefused);
  EXPECT_EQ(test::row(con, 1), "This is not the main program file!");
  EXPECT_EQ(dir.read("FORECAST.DAT"), "P   " + kTail);
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(ForecastReportTest, PrinterFailureKeepsTheReadingAndSaysSoOnRow24) {
  // The printer takes 100 bytes and then fails, in the middle of the reading.
  host.printer_fail_after = 100;
  ASSERT_TRUE(run("PTHJ" + kTail));
  const Reading& r = reading("THJ");
  for (int row = 7; row <= 23; ++row)
    EXPECT_EQ(waited_row(row), std::string(r.lines[std::size_t(row - 7)])) << row;
  // The 40 characters of the notice are centred in 80 columns: 20 blanks, then P in cells[23][20].
  EXPECT_EQ(waited_row(24), std::string(19, ' ') + " PRINTER IS NOT RESPONDING - PLEASE CHECK");
  EXPECT_EQ(host.waited.cells[23][20], (Cell{'P', 14, 0, true}));
  EXPECT_EQ(host.printed[2].size(), 100u);
  EXPECT_EQ(host.scrolls, 0);
}

TEST_F(ForecastReportTest, ThePrintersOwnReasonFollowsTheFailureCutToTheRow) {
  host.printer_fail_after = 100;
  host.printer_reason = "lp: Destination \"raw\" is not accepting jobs.";
  ASSERT_TRUE(run("PTHJ" + kTail));
  // With a reason the notice moves to the left edge: a blank, 40 characters and another blank put
  // the reason at cell 42. That leaves room for 38 characters, up to "accepting", and " jobs." is
  // cut off.
  EXPECT_EQ(waited_row(24),
            " PRINTER IS NOT RESPONDING - PLEASE CHECK lp: Destination \"raw\" is not accepting");
  EXPECT_EQ(host.waited.cells[23][1], (Cell{'P', 14, 0, true}));
  // The reason has colours of its own, 15 on 0, beside the notice's 14 on 0.
  EXPECT_EQ(host.waited.cells[23][42], (Cell{'l', 15, 0, false}));
  // Row 24 is filled to its last column here, and the reading's 17th line must still stand on row
  // 23.
  EXPECT_EQ(waited_row(23), std::string(reading("THJ").lines[16])) << "nothing scrolled";
  EXPECT_EQ(host.scrolls, 0);
}

}  // namespace
}  // namespace kv
